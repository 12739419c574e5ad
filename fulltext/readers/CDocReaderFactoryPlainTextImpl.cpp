/*
 * Turns a scanned item into a plain-text document by opening its file and handing file, holder and
 * item to a new reader. A thrown CVQError leaves as its code.
 */
#include "fulltext/readers/CDocReaderFactoryPlainTextImpl.h"

#include "fulltext/readers/CDocReaderPlainTextImpl.h"

namespace VQISFTIndex {

HRESULT CDocReaderFactoryPlainTextImpl::CreateReader(const CScanItemSourceI& source,
                                                     std::shared_ptr<RKIdx::CDocReaderI>& reader)
{
    try {
        CVQFilePtr file;
        std::shared_ptr<void> holder;
        HRESULT hr = source.OpenFile(file, holder);
        if (FAILED(hr))
            return hr;
        CVQISPtr item = source.GetItem();
        if (!item)
            return E_FAIL;
        // The caller's pointer is set only here, so an earlier failure leaves it as it was.
        reader = std::make_shared<CDocReaderPlainTextImpl>(std::move(item), std::move(holder), std::move(file));
        return S_OK;
    } catch (const CVQError& e) {
        return e.GetCode();
    }
}

bool CDocReaderFactoryPlainTextImpl::GetOptionIDs(const PropID*& ids, std::size_t& count)
{
    // Static because the caller receives a pointer to this array, not a copy.
    static const PropID kIDs[] = {1, 2};
    ids = kIDs;
    count = 2;
    return true;
}

void CDocReaderFactoryPlainTextImpl::FillDefaultOptions(CVQPropSetI& props)
{
    // The document-filter factory's default masks also list *.doc, so by default "a.doc" passes
    // both.
    props.SetValue(kOptionFileMasks, PropValue(std::wstring(L"*.txt, *.doc")));
    props.SetValue(2, PropValue(LONG{0}));
}

} // namespace VQISFTIndex
