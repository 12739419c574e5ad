/*
 * Serves a document's body from one open file, which its value readers share.
 */
#include "fulltext/readers/CDocReaderPlainTextImpl.h"

#include "fulltext/readers/CFieldValueReaderFileImpl.h"

namespace VQISFTIndex {

CDocReaderPlainTextImpl::CDocReaderPlainTextImpl(CVQISPtr item, std::shared_ptr<void> holder, CVQFilePtr file)
    : CDocReaderBaseImpl(std::move(item)), m_holder(std::move(holder)), m_file(std::move(file))
{
    VQVerifyNotNull(m_file);
}

HRESULT CDocReaderPlainTextImpl::CreateFieldValueReader(std::shared_ptr<CVQQIntI>& reader)
{
    // A fresh reader starts from the beginning of the file.
    const HRESULT hr = m_file->Seek(0, FILE_BEGIN);
    // The file position is shared too, so making a second reader moves the first one's place;
    // finish one before asking for another.
    if (FAILED(hr))
        return hr;
    reader = std::make_shared<CFieldValueReaderFileImpl>(m_file);
    return S_OK;
}

} // namespace VQISFTIndex
