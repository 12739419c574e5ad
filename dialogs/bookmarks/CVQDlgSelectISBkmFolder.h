#pragma once
// Picks one bookmark folder of the open catalogue (commands 218, 220, 221) from a combo box
// whose drop-down is the bookmark tree; the root folder until the user picks another. The
// check box asks that the command open the folder once it has done its work.

#include "catalog/bookmarks/CCatModuleI.h"
#include "catalog/catalog/CVQCatalog.h"
#include "uifw/widgets/dialogs/CRKDialog.h"

#include <memory>
#include <string>

class CComboBoxTree;
class QCheckBox;

namespace QBUI {

class CGenUITreeISBkmFoldersImpl;

class CVQDlgSelectISBkmFolder : public CRKDialog {
    Q_OBJECT
public:
    static constexpr UINT kTemplateId = 11163;
    static constexpr UINT kFolderCombo = 1721;
    static constexpr UINT kOpenFolderCheck = 1725;

    // The internal error (CVQError) when the catalogue has no bookmark folders.
    explicit CVQDlgSelectISBkmFolder(const CVQCatalogPtr& catalog, QWidget* parent = nullptr);
    ~CVQDlgSelectISBkmFolder() override;

    // Empty: the caption of the template id.
    void SetCaption(std::wstring caption) { m_caption = std::move(caption); }
    // The root folder until OK took another.
    CVQISPtr GetChosenFolder() const { return m_chosen; }
    bool GetOpenFolder() const { return m_openFolder; }
    CComboBoxTree* GetCombo() const { return m_combo; }
    // The combo's folder becomes the chosen one (when it is one of this tree's).
    void accept() override;

protected:
    void OnInitDialog() override;
    bool UpdateData(bool save) override;

private:
    // Throws CVQError.
    void InitFolderTree();

    std::shared_ptr<VQBkmFolders::CCatModuleI> m_bookmarks;
    CVQCatModuleISPtr m_items;
    CVQISPtr m_chosen;
    CComboBoxTree* m_combo;
    QCheckBox* m_openCheck;
    std::shared_ptr<CGenUITreeISBkmFoldersImpl> m_model;
    std::wstring m_caption;
    bool m_openFolder = false;
};

} // namespace QBUI
