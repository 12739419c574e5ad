#pragma once
// The catalogue model: the one open catalogue. Creates, opens and closes catalogue files,
// loads the optional catalogue modules, gives every new catalogue the standard scan
// profiles, checks the components of a catalogue it opens (offering their repair), hands
// out the catalogue's scan profiles, and announces opening and closing through the
// application-core events. The modified state is the catalogue's own. Item messages reach
// its observers unchanged. GUI thread only.

#include "app/models/CVQAppModelBaseImpl.h"
#include "uifw/commands/CAppCommandsInfoImpl.h"
#include "model/item/SISKey.h"
#include "catalog/catalog/CCatalogSaveDecisionI.h"
#include "services/commands/scan/CCatalogRepairOfferI.h"

#include <functional>
#include <string>

class CVQCatalog;
class CVQCatModuleISI;
class CVQAppSettings;
// The main window's catalogue document record (current path, file dialogs); the window
// library defines it.
class CCatalogDocInfo;

namespace VQScan {
class CProfilesManager;
}

// The folder of the standard scan profiles in the program's data folder.
inline constexpr const wchar_t* kStdScanProfilesFolderName = L"stdscanprofiles";
std::wstring GetStdScanProfilesFolder();

// {ED8053C0-CF40-4DFE-BF0F-7728C89922A9}
inline constexpr GUID GUID_AppModelCatalog =
    qbwin::MakeGuid(0xED8053C0, 0xCF40, 0x4DFE, {0xBF, 0x0F, 0x77, 0x28, 0xC8, 0x99, 0x22, 0xA9});

class CVQAppModelCatalogImpl : public CVQAppModelBaseImpl {
public:
    // The settings record whose "LastCatalogPath" follows every catalogue made or opened.
    // The repair offer is the headless one until the shell sets its own.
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

    // The open catalogue's profiles (its application storage's "scanprofiles"), newly
    // loaded: the HRESULT of opening the storage or of the load; the internal error without
    // an open catalogue or its application storage.
    HRESULT GetScanProfiles(std::shared_ptr<VQScan::CProfilesManager>& profiles) const;

    void SetCatalogDocInfo(std::shared_ptr<CCatalogDocInfo> docInfo) { m_docInfo = std::move(docInfo); }
    const std::shared_ptr<CCatalogDocInfo>& GetCatalogDocInfo() const { return m_docInfo; }
    // Null restores the headless offer.
    void SetRepairOffer(CCatalogRepairOfferPtr offer);
    // Asked when a save meets a catalogue whose check found damage; given to every catalogue
    // this model opens or creates. Null: such saves are refused.
    void SetSaveDecision(CCatalogSaveDecisionPtr decision) { m_saveDecision = std::move(decision); }

    // The commands of catalogue items, and of items shown in a bookmark folder, that the
    // context menus' command sets are built from.
    RKUIMFC::CAppCommandsInfoImpl& GetItemCommandsInfo() const { return *m_itemCommands; }
    RKUIMFC::CAppCommandsInfoImpl& GetBookmarkCommandsInfo() const { return *m_bookmarkCommands; }

    // Called only while no catalogue is open. Create imports the standard scan profiles
    // (none when their folder is missing or cannot be read).
    HRESULT CreateCatalog(const std::wstring& path);
    // A catalogue whose components report problems is opened only when the repair offer
    // ends in 0; else it is closed again with nothing fired: 1 when the repair was
    // declined, or the repair's (or the check's) failure. A check that cannot run over a
    // damaged file answers VQ_E_CAT_DAMAGED with what is damaged. SQLite's check of the
    // file's pages runs on a worker meanwhile (it reads the whole file); damage it finds
    // holds the first save, which then asks the save decision. The catalogue that is open
    // stays open until the new one's items and categories have loaded; then closeCurrent
    // closes it (empty: CloseCatalog). A failure before that leaves it open.
    HRESULT OpenCatalog(const std::wstring& path, const std::function<void()>& closeCurrent = {});
    // 0 when none is open; else the close's result, after the closing event.
    HRESULT CloseCatalog();

protected:
    std::shared_ptr<void> GetTypedSelf() override { return SelfAs<CVQAppModelCatalogImpl>(); }

private:
    // The application storage, notes, media reading, previews, full-text index and bookmark
    // folders, as far as each is registered; never fails.
    void LoadOptionalModules(CVQCatalog& catalog);
    // The profiles of the standard folder copied into the new catalogue; never fails.
    void ImportStdScanProfiles(const std::shared_ptr<CVQCatalog>& catalog);
    // The component check and, when it found problems, the repair offer: 0 to go on.
    HRESULT CheckAndOfferRepair(const std::shared_ptr<CVQCatalog>& catalog, const std::wstring& path);
    // The catalogue becomes the open one: the opened event, then "LastCatalogPath".
    void TakeOpened(const std::shared_ptr<CVQCatalog>& catalog, const std::wstring& path);

    std::shared_ptr<CVQCatalog> m_catalog;
    std::shared_ptr<CCatalogDocInfo> m_docInfo;
    std::shared_ptr<CVQAppSettings> m_settings;
    CCatalogRepairOfferPtr m_repairOffer;
    CCatalogSaveDecisionPtr m_saveDecision;
    std::unique_ptr<RKUIMFC::CAppCommandsInfoImpl> m_itemCommands;
    std::unique_ptr<RKUIMFC::CAppCommandsInfoImpl> m_bookmarkCommands;
};
