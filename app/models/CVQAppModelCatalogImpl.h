#pragma once
// The catalogue model: the one open catalogue. Creates, opens and closes catalogue files,
// loads the optional catalogue modules, and announces opening and closing through the
// application-core events. The modified state is the catalogue's own. GUI thread only.

#include "app/models/CVQAppModelBaseImpl.h"
#include "model/item/SISKey.h"

#include <string>

class CVQCatalog;
class CVQCatModuleISI;
class CVQAppSettings;

// {ED8053C0-CF40-4DFE-BF0F-7728C89922A9}
inline constexpr GUID GUID_AppModelCatalog =
    qbwin::MakeGuid(0xED8053C0, 0xCF40, 0x4DFE, {0xBF, 0x0F, 0x77, 0x28, 0xC8, 0x99, 0x22, 0xA9});

class CVQAppModelCatalogImpl : public CVQAppModelBaseImpl {
public:
    // The settings record whose "LastCatalogPath" follows every catalogue made or opened.
    explicit CVQAppModelCatalogImpl(std::shared_ptr<CVQAppSettings> settings);
    ~CVQAppModelCatalogImpl() override;

    GUID GetTypeGUID() const override { return GUID_AppModelCatalog; }
    bool IsModified() override;
    // Closes an open catalogue without events.
    void OnAppExit() override;

    // Empty when none is open.
    std::shared_ptr<CVQCatalog> GetCatalog() const { return m_catalog; }
    // The open catalogue's item module for a key of it (extra word 0); false otherwise.
    bool GetISModule(const SISKey& key, std::shared_ptr<CVQCatModuleISI>& module) const;

    // Called only while no catalogue is open.
    HRESULT CreateCatalog(const std::wstring& path);
    HRESULT OpenCatalog(const std::wstring& path);
    // 0 when none is open; else the close's result, after the closing event.
    HRESULT CloseCatalog();

protected:
    std::shared_ptr<void> GetTypedSelf() override { return SelfAs<CVQAppModelCatalogImpl>(); }

private:
    // The application storage, notes, media reading, previews, full-text index and bookmark
    // folders, as far as each is registered; never fails.
    void LoadOptionalModules(CVQCatalog& catalog);
    // The catalogue becomes the open one: the opened event, then "LastCatalogPath".
    void TakeOpened(const std::shared_ptr<CVQCatalog>& catalog, const std::wstring& path);

    std::shared_ptr<CVQCatalog> m_catalog;
    std::shared_ptr<CVQAppSettings> m_settings;
};
