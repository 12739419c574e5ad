#pragma once
// The table of contents of the disc in a drive, read with libcdio. A drive is named by its
// device node, or by a path on a disc mounted from an optical device (a CD-Extra disc has
// both audio tracks and a file system).
//
// libcdio's own log handler ends the process on an error message; the first source made
// replaces it, once for the process, by one that keeps the calling thread's last message
// for the error text.

#include "platform/drives/CCDTocSourceI.h"

#include <string>

namespace qbdrv {

class CCDTocSourceCdioImpl : public CCDTocSourceI {
public:
    enum class EInput {
        Devices,          // drives only: what the program reads
        DevicesAndImages, // also disc image files (a cue sheet with its data), for tests
    };

    explicit CCDTocSourceCdioImpl(EInput input = EInput::Devices, std::string mountInfoPath = "/proc/self/mountinfo");

    bool ReadToc(const std::wstring& drivePath, SCDToc& toc, std::wstring& error) override;

private:
    // The device (or, with images, the image file) that holds path; false with the reason.
    bool SourceOf(const std::string& path, std::string& source, bool& image, std::wstring& error) const;

    EInput m_input;
    std::string m_mountInfoPath;
};

} // namespace qbdrv
