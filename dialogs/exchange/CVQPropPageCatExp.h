#pragma once
// The three pages of the catalogue exchange wizard (export or import): the kind of data
// (the catalogue's items and categories in one XML file, or scan profiles as files of a
// folder), then the XML file or the folder and its profiles. Finish on either second page
// leaves a ready command in the wizard's command slot; the caller runs it.

#include "dialogs/scan/profiles/CScanProfilePickerBinder.h"
#include "dialogs/scan/profiles/ScanProfileLists.h"
#include "uifw/widgets/dialogs/CRKPropertyPage.h"

#include "catalog/catalog/CVQCatalog.h"
#include "core/uicontext/CVQCommandI.h"
#include "scan/profiles/CProfilesManager.h"
#include "services/settings/CVQAppSettings.h"

#include <functional>
#include <memory>
#include <string>

class CCmdCatalogImpExpXMLBaseImpl;
class CVQCommandScanProfileExpImpBaseImpl;
class QButtonGroup;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace XTPExt {
class CStaticDlgTip;
}

namespace QBUI {

// What the pages work with.
struct SCatalogExchangeEnv {
    // The open catalogue (exported from, imported into).
    CVQCatalogPtr catalog;
    // "CatImpExpPath": the profile folder the wizard starts with and keeps.
    std::shared_ptr<CVQAppSettings> settings;
    std::function<HRESULT(const CVQAppSettings&)> saveSettings;
    // The open catalogue's scan profiles: S_OK, S_FALSE when it cannot hold any, or a failure.
    std::function<HRESULT(std::shared_ptr<VQScan::CProfilesManager>&)> loadProfiles;
    // Where the file dialog of the XML page starts.
    std::wstring browseStartFolder;
};

using CommandSlot = std::shared_ptr<CVQCommandI>;

// Export and import base: the header texts of the wizard over each page.
class CVQPropPageCatExpBase : public CRKPropertyPage {
    Q_OBJECT
public:
    static constexpr UINT kIdsExportTitle = 1607;
    static constexpr UINT kIdsImportTitle = 1608;

    CVQPropPageCatExpBase(UINT templateId, bool exporting);
    bool IsExporting() const { return m_exporting; }

protected:
    // Control texts, the page's title and the wizard's header.
    void OnInitDialog() override;
    // The header's subtitle.
    virtual UINT GetSubtitleId() const = 0;
    // Sets the wizard's buttons when this page is the shown one.
    void RefreshWizardButtons();

private:
    bool m_exporting;
};

class CVQPropPageCatExpSelKind : public CVQPropPageCatExpBase {
    Q_OBJECT
public:
    static constexpr UINT kTemplateId = 11150;
    static constexpr int kIdKindData = 1601;
    static constexpr int kIdKindProfiles = 1602;
    enum : int { kKindData = 0, kKindProfiles = 1 };

    explicit CVQPropPageCatExpSelKind(bool exporting);
    int GetKind() const;
    void SetKind(int kind);
    UINT GetWizardNextPage() const override;
    bool OnWizardLeave(bool forward) override;

protected:
    void OnInitDialog() override;
    UINT GetSubtitleId() const override { return 1610; }
    DWORD GetWizardButtons() const override { return PSWIZB_NEXT; }

private:
    QButtonGroup* m_kinds;
};

class CVQPropPageCatExpData : public CVQPropPageCatExpBase {
    Q_OBJECT
public:
    static constexpr UINT kTemplateId = 11152;
    static constexpr int kIdPath = 10202;
    static constexpr int kIdBrowse = 10222;
    static constexpr int kIdPathLabel = 1616;

    CVQPropPageCatExpData(bool exporting, CommandSlot* slot, const SCatalogExchangeEnv& env);
    ~CVQPropPageCatExpData() override;
    std::wstring GetPath() const;
    // The file dialog (an open dialog for import, a save dialog for export); the chosen path
    // goes into the field.
    void OnBrowse();
    UINT GetWizardNextPage() const override { return kNoNextPage; }
    bool OnWizardLeave(bool forward) override;

protected:
    void OnInitDialog() override;
    UINT GetSubtitleId() const override { return IsExporting() ? 1617 : 1618; }
    DWORD GetWizardButtons() const override;

private:
    CommandSlot* m_slot;
    std::shared_ptr<CCmdCatalogImpExpXMLBaseImpl> m_command;
    std::wstring m_startFolder;
    QLineEdit* m_path;
};

class CVQPropPageCatExpScanProfiles : public CVQPropPageCatExpBase {
    Q_OBJECT
public:
    static constexpr UINT kTemplateId = 11151;
    static constexpr int kIdList = 1531;
    static constexpr int kIdTip = 1517;
    static constexpr int kIdFolder = 10202;
    static constexpr int kIdBrowse = 10222;
    static constexpr int kIdLoad = 1606;
    static constexpr int kIdFolderLabel = 1605;
    static constexpr int kIdListLabel = 1612;

    CVQPropPageCatExpScanProfiles(bool exporting, CommandSlot* slot, SCatalogExchangeEnv env);
    ~CVQPropPageCatExpScanProfiles() override;

    std::wstring GetFolder() const;
    bool IsLoaded() const { return m_loaded; }
    // Import: reads the profiles of the folder (the built-in default one and the folder's
    // files) into the list; a folder that cannot be read leaves nothing loaded.
    void OnLoadProfiles();
    // The folder browser; a chosen folder goes into the field.
    void OnBrowse();
    UINT GetWizardNextPage() const override { return kNoNextPage; }
    bool OnWizardLeave(bool forward) override;

protected:
    void OnInitDialog() override;
    UINT GetSubtitleId() const override { return 1609; }
    DWORD GetWizardButtons() const override;

private:
    // Export: the open catalogue's profiles into the list; false (after the warning) when it
    // has none or they cannot be read.
    bool LoadCatalogProfiles();
    bool AnyChecked() const;
    // The wizard ends (cancelled) once it is shown.
    void EndWizard();

    SCatalogExchangeEnv m_env;
    CommandSlot* m_slot;
    std::shared_ptr<CVQCommandScanProfileExpImpBaseImpl> m_command;
    std::shared_ptr<VQScan::CProfilesManager> m_profiles;
    QListWidget* m_list;
    XTPExt::CStaticDlgTip* m_tip;
    QLineEdit* m_folder;
    QLabel* m_folderLabel;
    QLabel* m_listLabel;
    QPushButton* m_load;
    CListScanProfileList m_rows;
    CScanProfilePickerBinder m_binder;
    bool m_loaded = false;
};

} // namespace QBUI
