#pragma once
// The core-object interface of a factory of document readers for the full-text index.
// The item model keeps these objects in their pool and finds them by name; the file-content
// index module offers each scanned file to them in pool order. The readers themselves
// (RKIdx::CDocReaderI) belong to the full-text library.

#include "model/coreobjects/CScanItemSourceI.h"
#include "model/pluggable/CVQCoreObjectI.h"

#include <memory>
#include <string>

namespace RKIdx {
class CDocReaderI;
}

namespace VQISFTIndex {

// A factory's answer for a file its readers take no text from although its name matched: no
// filter for its type, or a file of another format under the type's name (a Graphviz ".dot"
// that is no Word template). The next factory may read it; when none does, the file simply
// has no document: that is no failure of the scan.
inline constexpr HRESULT VQ_E_DOC_NOT_TAKEN = HRESULT_FROM_WIN32(ERROR_BAD_FORMAT);

class CDocReaderFactoryI : public CVQCoreObjectI {
public:
    // Whether the factory reads files of this bare name (file name and extension).
    virtual bool Accepts(const CVQISPtr& item, const std::wstring& fileName) = 0;
    // A reader of the scanned element's text; a failure (VQ_E_DOC_NOT_TAKEN included) lets
    // the next factory try.
    virtual HRESULT CreateReader(const CScanItemSourceI& source, std::shared_ptr<RKIdx::CDocReaderI>& reader) = 0;
};

using CDocReaderFactoryPtr = std::shared_ptr<CDocReaderFactoryI>;

} // namespace VQISFTIndex
