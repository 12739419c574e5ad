#pragma once
// The common part of the document-reader factories: option 1 holds the file masks a factory
// accepts ("*.txt, *.doc": blanks and commas between shell patterns, case ignored). The
// factories cannot be switched off in a profile; the full-text service's options decide
// whether documents are read at all.

#include "model/coreobjects/CDocReaderFactoryI.h"
#include "model/coreobjects/CVQCoreObjectBaseImpl.h"

#include "core/text/CMaskListMatcher.h"

#include <mutex>

namespace VQISFTIndex {

inline constexpr PropID kOptionFileMasks = 1;

class CDocReaderFactoryBaseImpl : public CVQCoreObjectBaseImpl<CDocReaderFactoryI> {
public:
    using CVQCoreObjectBaseImpl::CVQCoreObjectBaseImpl;

    // False when option 1 is missing or the name matches none of its masks. The scan asks
    // for every file: the masks are made ready once per value of the option.
    bool Accepts(const CVQISPtr& item, const std::wstring& fileName) override;

protected:
    void GetObjectFlags(bool& configurable, bool& switchable) override;

private:
    std::mutex m_masksLock; // the scan's thread and the windows' may ask at once
    CMaskListMatcher m_masks;
};

} // namespace VQISFTIndex
