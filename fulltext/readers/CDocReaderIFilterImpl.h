#pragma once
// A document read through a document filter: the body is the text its extractor produces.

#include "fulltext/extract/CTextChunkSourceI.h"
#include "fulltext/readers/CDocReaderBaseImpl.h"

namespace VQISFTIndex {

class CDocReaderIFilterImpl : public CDocReaderBaseImpl {
public:
    CDocReaderIFilterImpl(CVQISPtr item, std::shared_ptr<void> holder, std::shared_ptr<CTextChunkSourceI> source);

protected:
    // The text goes to the first reader made; the index reads the body once.
    HRESULT CreateFieldValueReader(std::shared_ptr<CVQQIntI>& reader) override;

private:
    std::shared_ptr<void> m_holder;
    std::shared_ptr<CTextChunkSourceI> m_source;
};

} // namespace VQISFTIndex
