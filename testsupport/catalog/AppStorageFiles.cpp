/*
 * Writes and reads small files in a catalogue through its application storage module. Both file
 * functions get the module from AppStorage and open the storage "test", so a name written by one
 * is found by the other. Reading reports trouble in the returned text itself, writing through its
 * result.
 */
#include "testsupport/catalog/AppStorageFiles.h"

#include "catalog/module/CatalogGuids.h"

namespace cattest {

std::shared_ptr<CVQCatModuleAppStgI> AppStorage(CVQCatalog& catalog)
{
    CVQCatModulePtr module;
    // LoadModule returns just a status, so the module is fetched again after a successful load.
    if (!catalog.GetModule(GUID_CM_AppStg, &module) && SUCCEEDED(catalog.LoadModule(GUID_CM_AppStg)))
        catalog.GetModule(GUID_CM_AppStg, &module);
    return VQQueryInterface<CVQCatModuleAppStgI>(module, IID_CVQCatModuleAppStgI);
}

bool WriteFile(CVQCatalog& catalog, const std::wstring& name, const std::string& text)
{
    auto module = AppStorage(catalog);
    std::shared_ptr<CVQStorageI> storage;
    std::shared_ptr<CVQFileI> file;
    // The chain stops at the first failure, so storage and file are used only after the call that
    // fills them succeeded.
    return module && SUCCEEDED(module->OpenStorage(L"test", storage)) &&
           SUCCEEDED(storage->CreateFile(name, VQSTG_ACCESS_WRITE, VQSTG_CREATE_ALWAYS, file)) &&
           SUCCEEDED(file->Write(text.data(), static_cast<DWORD>(text.size()), nullptr));
}

std::string ReadFile(CVQCatalog& catalog, const std::wstring& name)
{
    auto module = AppStorage(catalog);
    std::shared_ptr<CVQStorageI> storage;
    if (!module || FAILED(module->OpenStorage(L"test", storage)))
        return "<no storage>";
    std::shared_ptr<CVQFileI> file;
    if (FAILED(storage->CreateFile(name, VQSTG_ACCESS_READ, VQSTG_OPEN_EXISTING, file)))
        return "<none>";
    // One read of at most 256 bytes: a 300-byte file gives its first 256. A failed read gives an
    // empty text.
    std::string text(256, '\0');
    DWORD read = 0;
    if (FAILED(file->Read(text.data(), static_cast<DWORD>(text.size()), &read)))
        read = 0;
    text.resize(read);
    return text;
}

} // namespace cattest
