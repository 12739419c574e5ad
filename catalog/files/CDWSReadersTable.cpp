#include "catalog/files/CDWSReadersTable.h"

#include "catalog/catalog/CatalogCodes.h"
#include "core/errors/VQError.h"

bool CDWSReadersTable::Register(const CDWSReaderPtr& reader)
{
    VQVerifyNotNull(reader);
    std::lock_guard lock(m_lock);
    for (const auto& r : m_readers)
        if (r->GetVersion() == reader->GetVersion())
            return false;
    m_readers.push_back(reader);
    return true;
}

HRESULT CDWSReadersTable::FindReader(const std::wstring& path, CDWSReaderPtr& reader, GUID* catalogGuid) const
{
    std::lock_guard lock(m_lock);
    for (const auto& r : m_readers) {
        const HRESULT hr = r->Probe(path);
        if (SUCCEEDED(hr)) {
            reader = r;
            if (catalogGuid)
                *catalogGuid = r->GetCatalogGUID();
            return S_OK;
        }
        if (hr == VQ_E_CAT_FILE_LOCKED)
            return hr;
    }
    return VQ_E_CAT_UNKNOWN_ENGINE;
}
