#pragma once
// The program's one modal message box for questions and file errors: a task dialog with one
// of eight button sets, an optional verification check box whose text is a language string,
// and a standard icon.
//
// Any thread may call it: the box is always shown on the GUI thread (widgets live only
// there) while the calling thread waits for the answer. When the box cannot be shown (no
// GUI thread any more) the call throws CVQError instead of making up an answer.

#include "platform/win/WinTypes.h"

#include <functional>
#include <string>

class QWidget;

// Button sets (button ids in parentheses):
// 0 Retry (4), Skip (9751), Skip Disk (9752), Cancel (2); 1 Overwrite (9753), Skip, Skip Disk,
// Cancel; 2 Yes (6), No (7); 3 OK (1), Cancel; 4 Retry, Skip, Cancel; 5 Retry, Ignore (5),
// Cancel; 6 Yes, No, Cancel; 7 OK. Any other kind shows the toolkit's default (OK).
enum : UINT {
    TASKBOX_RETRY_SKIP_SKIPDISK_CANCEL = 0,
    TASKBOX_OVERWRITE_SKIP_SKIPDISK_CANCEL = 1,
    TASKBOX_YES_NO = 2,
    TASKBOX_OK_CANCEL = 3,
    TASKBOX_RETRY_SKIP_CANCEL = 4,
    TASKBOX_RETRY_IGNORE_CANCEL = 5,
    TASKBOX_YES_NO_CANCEL = 6,
    TASKBOX_OK = 7,
};

// owner: the window the box belongs to, or null. A non-empty content makes text the main
// instruction and content the content; otherwise text is the content. An empty title keeps
// the default title. iconId: 32513 error, 32514 question, 32515 warning, 32516 information,
// any other none.
// With verification set, the check box shows the language string verificationTextId (a
// missing string throws CVQRCError before anything is shown) and *verificationChecked, when
// given, receives its state; without it *verificationChecked is left alone.
// Answers the id of the button that closed the box (Cancel, 2, when closed otherwise).
int ShowTaskMessageBox(QWidget* owner, const std::wstring& text, const std::wstring& content,
                       const std::wstring& title, UINT kind, UINT iconId, bool verification = false,
                       UINT verificationTextId = 0, bool* verificationChecked = nullptr);

// The same with the verification check box's text given as it stands (always shown);
// checked receives its state.
int ShowTaskMessageBoxVerified(QWidget* owner, const std::wstring& text, const std::wstring& content,
                               const std::wstring& title, UINT kind, UINT iconId,
                               const std::wstring& verificationText, bool& checked);

// Runs fn on the GUI thread while the calling thread waits; a CVQError when the GUI thread
// cannot run it (what names the box that could not be shown).
void RunBoxOnGuiThread(const wchar_t* what, const std::function<void()>& fn);
