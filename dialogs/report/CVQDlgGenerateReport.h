#pragma once
// Before a report is made (command 187): what to report on (the selection or the whole
// catalogue), whether the items below each chosen item count, which template of the
// templates folder to use and which item group filters the items. OK hands over the items
// and a copy of the template; when either cannot be prepared the dialog says why and stays
// open. Without templates it warns (7134) and ends cancelled as soon as it is up.

#include "services/reports/CReportTemplateList.h"
#include "services/reports/CVQDlgGenerateReportI.h"
#include "services/reports/SReportTemplateInfo.h"
#include "services/reports/engine/CRptEngineI.h"
#include "uifw/widgets/dialogs/CRKDialog.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class CVQAppModelISViewImpl;
class CVQISGroupsManager;
class QCheckBox;
class QComboBox;

namespace QBUI {

struct SReportDialogEnv {
    // The item views' selection and current item; none: the selection is empty.
    std::shared_ptr<CVQAppModelISViewImpl> viewModel;
    // The item groups offered; none: no group to choose.
    std::shared_ptr<CVQISGroupsManager> groups;
    // The folder of the templates; empty: the installed "stdreports".
    std::wstring templatesFolder;
    // Reads the templates' descriptions; none: the program's engine.
    ISReport::CRptEnginePtr engine;
    // Runs the dialog; none: exec.
    std::function<int(QDialog&)> runModal;
};

class CVQDlgGenerateReport : public CRKDialog {
    Q_OBJECT
public:
    static constexpr UINT kTemplateId = 11141;
    static constexpr UINT kSourceCombo = 1150;
    static constexpr UINT kIncludeBelowCheck = 1151;
    static constexpr UINT kGenerateButton = 1411;
    static constexpr UINT kGroupCombo = 1414;
    static constexpr UINT kTemplateCombo = 1416;
    static constexpr UINT kSelectionText = 10034;
    static constexpr UINT kCatalogText = 10028;
    static constexpr UINT kNoTemplatesText = 7134;
    static constexpr UINT kPrepareFailedText = 7130;
    // The item data of the source combo's entries.
    static constexpr int kSourceSelection = 0;
    static constexpr int kSourceCatalog = 1;

    explicit CVQDlgGenerateReport(SReportDialogEnv env, QWidget* parent = nullptr);
    ~CVQDlgGenerateReport() override;

    // The catalogue reported on; the defaults come back (items below included, nothing
    // prepared).
    void SetCatalog(CVQCatalogPtr catalog);

    // After OK:
    std::shared_ptr<const CVQISCol> GetReportItems() const { return m_items; }
    bool IncludesItemsBelow() const { return m_includeBelow; }
    // False when nothing was prepared.
    bool GetTemplate(SReportTemplateInfo& record) const;
    // The chosen group's filter appended (nothing when it has none or no group was offered);
    // the internal error when the group is no longer in the collection.
    void ApplyItemGroup(std::vector<CVQISFilterPtr>& filters) const;
    std::uint32_t GetItemGroup() const { return m_group; }

    // Selects the group the selected template names (compared without case); the group
    // combo keeps its selection when no group has that name.
    void SelectTemplateGroup();
    // Prepares the items and the template and ends with OK; stays open when either fails.
    void accept() override;

protected:
    void OnInitDialog() override;
    bool UpdateData(bool save) override;

private:
    void FillTemplates();
    // Fills the items and the template; throws CVQError.
    void PrepareReport();
    std::wstring TemplatesFolder() const;

    SReportDialogEnv m_env;
    CVQCatalogPtr m_catalog;
    bool m_includeBelow = true;
    std::shared_ptr<CVQISCol> m_items;
    bool m_prepared = false;
    QComboBox* m_source;
    QComboBox* m_templates;
    QComboBox* m_groupCombo;
    QCheckBox* m_includeCheck;
    CReportTemplateList m_list;
    SReportTemplateInfo m_template;
    std::uint32_t m_group = 0;
    bool m_hasGroup = false;
};

// The dialog as the report command asks for it: made over the owner window on DoModal,
// its answers kept for the command.
class CVQDlgGenerateReportRunner : public CVQDlgGenerateReportI {
public:
    CVQDlgGenerateReportRunner(CVQCatalogPtr catalog, SReportDialogEnv env);
    ~CVQDlgGenerateReportRunner() override;

    int DoModal(std::uintptr_t ownerWindow) override;
    std::shared_ptr<const CVQISCol> GetReportItems() override;
    bool GetIncludeSubitems() override;
    bool GetReportTemplate(SReportTemplateInfo& record) override;
    void AppendGroupFilter(std::vector<CVQISFilterPtr>& filters) override;

private:
    CVQCatalogPtr m_catalog;
    SReportDialogEnv m_env;
    std::unique_ptr<CVQDlgGenerateReport> m_dialog;
};

} // namespace QBUI
