/*
 * Wraps one text source as a document body; the value readers made here share that source, and
 * nothing rewinds it between them.
 */
#include "fulltext/readers/CDocReaderIFilterImpl.h"

#include "fulltext/readers/CFieldValueReaderIFilterImpl.h"

namespace VQISFTIndex {

CDocReaderIFilterImpl::CDocReaderIFilterImpl(CVQISPtr item, std::shared_ptr<void> holder,
                                             std::shared_ptr<CTextChunkSourceI> source)
    : CDocReaderBaseImpl(std::move(item)), m_holder(std::move(holder)), m_source(std::move(source))
{
    // Tests the member, because the parameter is empty after the move.
    VQVerifyNotNull(m_source);
}

HRESULT CDocReaderIFilterImpl::CreateFieldValueReader(std::shared_ptr<CVQQIntI>& reader)
{
    reader = std::make_shared<CFieldValueReaderIFilterImpl>(m_source);
    return S_OK;
}

} // namespace VQISFTIndex
