#pragma once
// The audio driver's reader: the tag and the audio properties of one file through TagLib.
// A name ending in ".ape" (any case) is read as an MPEG file, which reads APE and ID3 tags;
// every other name is left to TagLib's own choice of file type.
//
// Tag texts keep every character (UTF-16 and UTF-8 tags included): they come from TagLib's
// wide form, never from its 8-bit one.

#include "scan/audiotags/SMp3Info.h"

#include <memory>
#include <string>

namespace VQScan {

class CFileTypeResolverAPE;

class CMp3Driver {
public:
    CMp3Driver();
    ~CMp3Driver();
    CMp3Driver(const CMp3Driver&) = delete;
    CMp3Driver& operator=(const CMp3Driver&) = delete;

    // Fills info (mask cleared first); false when TagLib cannot open the file or fails
    // inside (logged as an unknown exception of "CMp3Driver::Process"). Always read in this
    // process: the scan's steps read through scan/sandbox/MediaReaders.h, which asks an
    // extractor process when the scan's pool has one.
    bool Process(const std::wstring& path, SMp3Info& info);
    // The same over an open file, always read in this process (the extractor's own work; the
    // descriptor stays the caller's); name, whose extension chooses the file type as the
    // path does above, is never opened.
    bool Process(int fd, const std::wstring& name, SMp3Info& info);

private:
    std::unique_ptr<CFileTypeResolverAPE> m_apeResolver;
};

} // namespace VQScan
