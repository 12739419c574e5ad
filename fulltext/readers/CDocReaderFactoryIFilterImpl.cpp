#include "fulltext/readers/CDocReaderFactoryIFilterImpl.h"

#include "fulltext/readers/CDocReaderIFilterImpl.h"

#include "platform/win/StrConv.h"

#include <sys/stat.h>

namespace VQISFTIndex {

namespace {

HRESULT FilterNotLoaded(HRESULT hr)
{
    CVQError err;
    try {
        CVQError::FromStringID(err, hr, 7136);
    } catch (...) {
        err = CVQError(hr, L"The document filter for this file cannot be loaded.");
    }
    return CVQErrorGlobal::Store(err);
}

} // namespace

HRESULT CDocReaderFactoryIFilterImpl::CreateReader(const CScanItemSourceI& source,
                                                   std::shared_ptr<RKIdx::CDocReaderI>& reader)
{
    try {
        CVQISPtr item = source.GetItem();
        if (!item)
            return E_FAIL;
        std::wstring path;
        std::shared_ptr<void> holder;
        HRESULT hr = source.GetDiskPath(path, holder);
        if (FAILED(hr))
            return hr;
        // The type comes from the item's own name: an archive member's copy on disk may be named otherwise.
        std::wstring name;
        if (FAILED(source.GetFullPath(name)))
            name = path;
        const auto extractor = m_registry.FindForFile(name);
        if (!extractor)
            return VQ_E_DOC_NOT_TAKEN;
        // An empty file holds no words in any format: there is nothing to read and nothing
        // failed (a filter would take it for a damaged document).
        struct stat status {};
        if (::lstat(qbwin::WideToUtf8(path).c_str(), &status) == 0 && S_ISREG(status.st_mode) && status.st_size == 0)
            return VQ_E_DOC_NOT_TAKEN;
        CTextChunkSourcePtr text;
        hr = extractor->Open(path, text);
        if (hr == VQ_E_DOC_NOT_TAKEN)
            return hr; // a file of another format under the type's name
        if (FAILED(hr))
            return FilterNotLoaded(hr);
        reader = std::make_shared<CDocReaderIFilterImpl>(std::move(item), std::move(holder),
                                                         std::shared_ptr<CTextChunkSourceI>(std::move(text)));
        return S_OK;
    } catch (const CVQError& e) {
        return e.GetCode();
    }
}

bool CDocReaderFactoryIFilterImpl::GetOptionIDs(const PropID*& ids, std::size_t& count)
{
    static const PropID kIDs[] = {1};
    ids = kIDs;
    count = 1;
    return true;
}

void CDocReaderFactoryIFilterImpl::FillDefaultOptions(CVQPropSetI& props)
{
    props.SetValue(kOptionFileMasks, PropValue(std::wstring(kDefaultIFilterMasks)));
}

} // namespace VQISFTIndex
