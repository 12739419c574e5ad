#pragma once
// The category dialogs share one layout (template 11105): the categories tree, buttons to
// make, rename and delete a category, the nested-items option and OK and Cancel. This one
// manages the catalogue's categories; the selection and assignment dialogs derive from it
// and add check boxes. Every edit is journalled by the tree's manager and reaches the
// catalogue only on OK; Cancel with edits asks first and changes nothing.
//
// The nested-items option ("ProcessNestedCategories" of the settings record) is read when
// the dialog opens and stored when it closes. A category is moved by dragging its node onto
// another; Escape or Cancel during such a drag ends the drag and keeps the dialog open.
// GUI thread only.

#include "core/uicontext/CVQUICntxI.h"
#include "uifw/dnd/CDragDropController.h"
#include "uifw/widgets/dialogs/CRKDialog.h"

#include <cstddef>
#include <memory>
#include <string>

class CVQAppSettings;
class CVQCatalog;
class CVQISCategoriesCtrl;
class CVQISCtgDragTree;
class QCheckBox;
class QPushButton;

namespace QBUI {
class CDragFeatureSupportISCtgDlgImpl;
}
namespace RKUIMFC {
class CDragStartTV;
}

// What a category dialog works with.
struct SCtgDialogEnv {
    std::shared_ptr<CVQCatalog> catalog;
    // Asks the tree's questions (deleting a category); the UI engine's context window.
    CVQUICntxPtr uiCntx;
    // Holds the nested-items option; none: the option starts cleared and is not kept.
    std::shared_ptr<CVQAppSettings> settings;
    // Runs the moves of categories by dragging (the UI engine's); none: no drags.
    RKUIMFC::CDragDropControllerPtr dragDrop;
};

// What a category dialog works with in the running program: the application's settings and
// the UI engine's context window and drag controller (none of them without an application).
SCtgDialogEnv MakeCtgDialogEnv(std::shared_ptr<CVQCatalog> catalog);

class CVQDlgISCtgBase : public CRKDialog {
    Q_OBJECT
public:
    static constexpr UINT kTemplateId = 11105;
    static constexpr UINT kCtlTree = 701;
    static constexpr UINT kCtlNested = 705;
    static constexpr UINT kBtnNew = 709;
    static constexpr UINT kBtnRename = 710;
    static constexpr UINT kBtnDelete = 711;
    // Strings: the question on cancelling with edits, the warning that edits failed.
    static constexpr UINT kIdsAskDiscard = 5143;
    static constexpr UINT kIdsEditsFailed = 7172;
    // The question before nested items are included.
    static constexpr UINT kIdsAskNested = 10067;
    // Posted to itself after the first show in the dialogs with check boxes.
    static constexpr UINT kMsgLoadSelection = 0x8069;

    explicit CVQDlgISCtgBase(SCtgDialogEnv env, QWidget* parent = nullptr);
    ~CVQDlgISCtgBase() override;

    CVQISCategoriesCtrl& GetControl() const { return *m_control; }
    // The dialog's part in category drags; null without a drag controller or before the
    // dialog is initialised.
    QBUI::CDragFeatureSupportISCtgDlgImpl* GetDragSupport() const { return m_drag.get(); }
    // A caption to show instead of the template's (empty: the template's).
    void SetCaptionOverride(std::wstring caption) { m_caption = std::move(caption); }
    bool GetProcessNested() const { return m_processNested; }
    // The journal entries that failed when OK committed them.
    std::size_t GetFailedEdits() const { return m_failedEdits; }

    void accept() override;
    void reject() override;

protected:
    CVQDlgISCtgBase(SCtgDialogEnv env, bool checkBoxes, QWidget* parent);

    void OnInitDialog() override;
    bool UpdateData(bool save) override;
    void showEvent(QShowEvent* event) override;
    // Escape while a category drag runs ends the drag only (watched from the drag's start).
    bool eventFilter(QObject* watched, QEvent* event) override;

    // The selection the check boxes start from, once the dialog shows (0x8069).
    virtual void LoadSelection() {}
    // The nested-items option changed (confirmed by the user).
    virtual void RebuildSelection(bool /*nested*/) {}
    virtual bool IsNestedOptionAvailable() const { return false; }
    // After a confirmed dialog committed its edits.
    virtual void OnCommitted() {}

    const SCtgDialogEnv& Env() const { return m_env; }
    QCheckBox* NestedBox() const { return m_nestedBox; }
    void SetProcessNested(bool nested) { m_processNested = nested; }

private:
    void OnCommand(UINT id);
    void OnSelectionChanged();
    void OnNestedClicked();
    void StoreNestedOption() const;
    // Binds the drag support to the tree and hooks the tree's drag start.
    void CreateDragSupport();
    bool IsDragging() const;

    SCtgDialogEnv m_env;
    CVQISCategoriesCtrl* m_control;
    std::wstring m_caption;
    bool m_checkBoxes;
    bool m_processNested = false;
    bool m_loadPosted = false;
    std::size_t m_failedEdits = 0;
    QPushButton* m_rename;
    QPushButton* m_delete;
    QCheckBox* m_nestedBox;
    std::unique_ptr<CVQISCtgDragTree> m_dragTree;
    std::shared_ptr<QBUI::CDragFeatureSupportISCtgDlgImpl> m_drag;
    std::unique_ptr<RKUIMFC::CDragStartTV> m_dragStart;
};
