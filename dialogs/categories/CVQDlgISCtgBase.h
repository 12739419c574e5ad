#pragma once
// The category dialogs share one layout (template 11105): the categories tree, buttons to
// make, rename and delete a category, the nested-items option and OK and Cancel. This one
// manages the catalogue's categories; the selection and assignment dialogs derive from it
// and add check boxes. Every edit is journalled by the tree's manager and reaches the
// catalogue only on OK; Cancel with edits asks first and changes nothing.
//
// The nested-items option ("ProcessNestedCategories" of the settings record) is read when
// the dialog opens and stored when it closes. GUI thread only.

#include "core/uicontext/CVQUICntxI.h"
#include "uifw/widgets/dialogs/CRKDialog.h"

#include <cstddef>
#include <memory>
#include <string>

class CVQAppSettings;
class CVQCatalog;
class CVQISCategoriesCtrl;
class QCheckBox;
class QPushButton;

// What a category dialog works with.
struct SCtgDialogEnv {
    std::shared_ptr<CVQCatalog> catalog;
    // Asks the tree's questions (deleting a category); the UI engine's context window.
    CVQUICntxPtr uiCntx;
    // Holds the nested-items option; none: the option starts cleared and is not kept.
    std::shared_ptr<CVQAppSettings> settings;
};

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
};
