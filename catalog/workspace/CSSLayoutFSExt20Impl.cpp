/*
 * Opens a data source's storage as a folder on disk. The path contains the catalogue's GUID before
 * the data source's, so two catalogues with different GUIDs do not share a folder for the same
 * data source.
 */
#include "catalog/workspace/CSSLayoutFSExt20Impl.h"

#include "core/desktop/VQEnvironment.h"
#include "core/resources/VQResources.h"
#include "core/storage/CVQStorageFSImpl.h"

namespace {

constexpr UINT IDS_APP_NAME = 101;

} // namespace

HRESULT CSSLayoutFSExt20Impl::OpenStorage(const GUID& dataSource, std::shared_ptr<CVQStorageI>& storage)
{
    // Both exception types caught here become a returned HRESULT, so callers need only check the
    // result for them.
    try {
        const std::wstring relative =
            L"catalog_data/" + qbwin::GuidToString(m_catalogGuid) + L"/" + qbwin::GuidToString(dataSource);
        std::wstring folder;
        if (!GetCommonAppDataFolder(LoadStringFromCommonRC(IDS_APP_NAME), relative, folder))
            return E_FAIL;
        return OpenStorageFS(folder, VQSTG_OPEN_ALWAYS, storage);
    } catch (const CVQError& e) {
        // The error is also handed to CVQErrorGlobal, whose result is the code returned.
        return CVQErrorGlobal::Store(e);
    } catch (const CVQRCError&) {
        return E_FAIL;
    }
}
