#pragma once
// The text preview creator ("ISPreviewCrtPT", 1.0): the start of a text file whose name
// matches the masks of option 2 ("*.txt, file_id.diz"), at most option 1 characters (6000,
// never more than 32768), cut after white space, as UTF-8 with a byte-order mark and CR LF
// line ends (type 1).

#include "scan/previews/CISPreviewCreatorBase.h"

#include "core/text/CMaskListMatcher.h"

#include <mutex>

namespace VQISPreview {

class CISPreviewCreatorGenPlainTextImpl : public CISPreviewCreatorBase {
public:
    static constexpr const wchar_t* kName = L"ISPreviewCrtPT";
    static constexpr PropID kOptMaxChars = 1;
    static constexpr PropID kOptMasks = 2;
    static constexpr PropID kOptionIds[] = {kOptMaxChars, kOptMasks};
    static constexpr LONG kDefaultMaxChars = 6000;
    static constexpr LONG kMaxChars = 0x8000;

    CISPreviewCreatorGenPlainTextImpl() : CISPreviewCreatorBase(kName, 0x0100, kOptionIds) {}

    bool Accepts(const CVQISPtr& item, const std::wstring& fileName) override;
    // The open or read error of the file; S_OK with the preview otherwise.
    HRESULT CreatePreviews(const CScanItemSourceI& source, CISPreviewDataVector& previews) override;

protected:
    void FillDefaultOptions(CVQPropSetI& props) override;

private:
    std::mutex m_masksLock; // the scan's thread and the windows' may ask at once
    CMaskListMatcher m_masks; // made again when the option changes
};

} // namespace VQISPreview
