#include "catalog/files/CDWSReadersTable.h"

#include "catalog/module/CatalogCodes.h"
#include "core/errors/VQError.h"

#include <optional>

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
    // A probe leaves its text only when it has something to say.
    CVQErrorGlobal::Store(CVQError(VQ_E_CAT_UNKNOWN_ENGINE, std::wstring()));
    std::optional<CVQError> damage;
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
        if (hr == VQ_E_CAT_DAMAGED && !damage)
            damage = CVQErrorGlobal::Snapshot();
    }
    // Another reader's refusal does not hide what the reader of the file's kind found.
    if (damage)
        return CVQErrorGlobal::Store(*damage);
    return VQ_E_CAT_UNKNOWN_ENGINE;
}
