#pragma once
// Where the selected items go (command 140): the catalogue's own folders (user folders
// under the root) as a tree, the root expanded and selected at first, and a button that
// makes a new folder under the selected one and opens it for renaming. While a name is
// being edited, Return and OK end the editing and Escape and Cancel drop it, the dialog
// staying open; otherwise OK confirms the selected folder. The command moves the items.

#include "catalog/catalog/CVQCatalog.h"
#include "model/collections/CVQISColEx.h"
#include "model/filters/CVQISFilterI.h"
#include "uifw/widgets/dialogs/CRKDialog.h"

#include <memory>

class CGenTreeCtrlMFCImpl;
class CVQAppModelISViewImpl;
class QPushButton;

namespace QBUI {

class CGenUITreeISImpl;

class CVQDlgMoveIS : public CRKDialog {
    Q_OBJECT
public:
    static constexpr UINT kTemplateId = 11137;
    static constexpr UINT kTree = 10209;
    static constexpr UINT kNewFolderButton = 1372;
    static constexpr UINT kNewFolderName = 10001;
    // The driver of the user folders.
    static constexpr const wchar_t* kTargetDriver = L"DrvVD";

    // viewModel hears of a new folder; may be empty.
    CVQDlgMoveIS(CVQCatalogPtr catalog, CVQISColExPtr items, std::shared_ptr<CVQAppModelISViewImpl> viewModel = {},
                 QWidget* parent = nullptr);
    ~CVQDlgMoveIS() override;

    // The confirmed folder; empty unless the dialog ended with OK.
    CVQISPtr GetTarget() const { return m_target; }
    CGenTreeCtrlMFCImpl* GetTree() const { return m_tree; }
    // Only user folders pass.
    static CVQISFilterPtr BuildTargetFilter();

    void OnNewFolder();
    void accept() override;
    void reject() override;

protected:
    void OnInitDialog() override;

private:
    // The folder tree with the root expanded and selected; throws CVQError.
    void ShowFolders();
    // Gives the key to the open label editor; false when none is open.
    bool SendKeyToLabelEditor(int key);

    CVQCatalogPtr m_catalog;
    CVQISColExPtr m_items;
    std::shared_ptr<CVQAppModelISViewImpl> m_viewModel;
    CGenTreeCtrlMFCImpl* m_tree;
    QPushButton* m_newFolder;
    std::shared_ptr<CGenUITreeISImpl> m_model;
    CVQISPtr m_target;
};

} // namespace QBUI
