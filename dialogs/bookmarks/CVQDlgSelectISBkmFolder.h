#pragma once
// Picks one bookmark folder of the open catalogue (commands 218, 220, 221) from a combo box
// whose drop-down is the bookmark tree; the root folder until the user picks another. The
// check box asks that the command open the folder once it has done its work. "New Folder"
// asks for a name and makes that folder in the picked one, which it then picks.

#include "catalog/bookmarks/CCatModuleI.h"
#include "catalog/catalog/CVQCatalog.h"
#include "uifw/widgets/dialogs/CRKDialog.h"

#include <functional>
#include <memory>
#include <string>

class CComboBoxTree;
class CVQAppModelISViewImpl;
class QCheckBox;
class QPushButton;

namespace QBUI {

class CGenUITreeISBkmFoldersImpl;

class CVQDlgSelectISBkmFolder : public CRKDialog {
    Q_OBJECT
public:
    static constexpr UINT kTemplateId = 11163;
    static constexpr UINT kFolderCombo = 1721;
    static constexpr UINT kOpenFolderCheck = 1725;
    static constexpr UINT kNewFolderButton = 46501;
    // The name prompt: its label; the name it starts with.
    static constexpr UINT kNewFolderLabel = 46502;
    static constexpr UINT kNewFolderName = 10071;

    // The internal error (CVQError) when the catalogue has no bookmark folders.
    explicit CVQDlgSelectISBkmFolder(const CVQCatalogPtr& catalog, QWidget* parent = nullptr);
    ~CVQDlgSelectISBkmFolder() override;

    // Empty: the caption of the template id.
    void SetCaption(std::wstring caption) { m_caption = std::move(caption); }
    // The root folder until OK took another.
    CVQISPtr GetChosenFolder() const { return m_chosen; }
    bool GetOpenFolder() const { return m_openFolder; }
    CComboBoxTree* GetCombo() const { return m_combo; }
    // How the name prompt runs (none: QDialog::exec).
    void SetRunModal(std::function<int(QDialog&)> runModal) { m_runModal = std::move(runModal); }
    // The model whose observers hear of a folder made here (none: nobody is told).
    void SetViewModel(std::shared_ptr<CVQAppModelISViewImpl> model) { m_viewModel = std::move(model); }
    // Asks for a name and makes that folder in the combo's folder; the new folder becomes the
    // combo's. False when the user cancelled or the folder could not be made (a warning says so).
    bool NewFolder();
    // The combo's folder becomes the chosen one (when it is one of this tree's).
    void accept() override;

protected:
    void OnInitDialog() override;
    bool UpdateData(bool save) override;

private:
    // Throws CVQError.
    void InitFolderTree();
    // The combo's folder; the chosen one when the combo has none of this tree's.
    CVQISPtr ComboFolder() const;
    bool AskFolderName(std::wstring& name);

    std::shared_ptr<VQBkmFolders::CCatModuleI> m_bookmarks;
    CVQCatModuleISPtr m_items;
    CVQISPtr m_chosen;
    CComboBoxTree* m_combo;
    QCheckBox* m_openCheck;
    QPushButton* m_newFolder;
    std::function<int(QDialog&)> m_runModal;
    std::shared_ptr<CVQAppModelISViewImpl> m_viewModel;
    std::shared_ptr<CGenUITreeISBkmFoldersImpl> m_model;
    std::wstring m_caption;
    bool m_openFolder = false;
};

} // namespace QBUI
