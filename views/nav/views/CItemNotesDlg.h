#pragma once
// The window of the notes view: a resizable dialog embedded in its pane, with a toolbar on
// top (new note 261, delete note 262, previous 264, next 263, then next item 920, previous
// item 921 and the navigation combo 248), and below it either the note's edit control (1391)
// or the status markup (1393) whose hyperlink makes a note. Whatever the user does in it goes
// to the view through the handlers.

#include "views/nav/views/CDetailViewDlg.h"

#include <functional>
#include <string>

class QAction;
class QPlainTextEdit;

namespace XTPExt {
class CStaticMarkupCtrl;
}

namespace QBUI {

class CDetailToolBar;
class CISNavigationComboBox;

class CItemNotesDlg : public CDetailViewDlg {
public:
    static constexpr UINT kTemplateId = 11140;
    static constexpr int kEditId = 1391;
    static constexpr int kStatusId = 1393;
    static constexpr UINT kCmdNewNote = 261;
    static constexpr UINT kCmdDeleteNote = 262;
    static constexpr UINT kCmdNextNote = 263;
    static constexpr UINT kCmdPreviousNote = 264;
    static constexpr UINT kCmdNextItem = 920;
    static constexpr UINT kCmdPreviousItem = 921;
    static constexpr UINT kCmdNavigationCombo = 248;

    struct SHandlers {
        // A toolbar command, and 248 when an entry of the combo was chosen.
        std::function<void(UINT id)> command;
        // Whether a command can run now.
        std::function<bool(UINT id)> canRun;
        // The user changed the note's text.
        std::function<void()> edited;
        // A hyperlink of the status markup was followed.
        std::function<void()> linkFollowed;
        std::function<void()> themeChanged;
        std::function<void()> activated;
    };

    explicit CItemNotesDlg(SHandlers handlers, QWidget* parent = nullptr);

    CDetailToolBar& ToolBar() const { return *m_toolBar; }
    CISNavigationComboBox& NavigationCombo() const { return *m_combo; }
    QPlainTextEdit& Edit() const { return *m_edit; }
    XTPExt::CStaticMarkupCtrl& Status() const { return *m_status; }
    QAction* CommandAction(UINT id) const;

    // Puts the text into the edit control without counting it as the user's edit.
    void SetNoteText(const std::wstring& text);
    std::wstring GetNoteText() const;
    // The edit control, or else the status markup, fills the space below the toolbar.
    void ShowNoteEdit(bool show);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void RunCommand(UINT id);

    SHandlers m_handlers;
    CDetailToolBar* m_toolBar = nullptr;
    CISNavigationComboBox* m_combo = nullptr;
    QPlainTextEdit* m_edit = nullptr;
    XTPExt::CStaticMarkupCtrl* m_status = nullptr;
    bool m_settingText = false;
};

} // namespace QBUI
