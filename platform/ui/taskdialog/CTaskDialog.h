#pragma once

// A task dialog over QMessageBox: window title, main instruction, content, main icon,
// buttons that answer with the program's ids, an optional verification check box and,
// when enabled, links in the content that go to a handler. Texts are shown as plain text
// unless links are enabled, so a file name never reads as markup. GUI thread only.
//
// Tests (and scripted runs) answer boxes through the auto-answer hook: it gets the box once
// it is shown and clicks a button; a box the hook leaves open is cancelled.

#include <QMessageBox>
#include <QString>

#include <functional>

class QAbstractButton;
class QWidget;

namespace QBUI {

class CTaskDialog {
public:
    enum class Icon { None, Error, Warning, Information, Question };
    using LinkHandler = std::function<void(const QString& href)>;
    using AutoAnswerHook = std::function<void(QMessageBox& box)>;

    explicit CTaskDialog(QWidget* owner);
    virtual ~CTaskDialog();
    CTaskDialog(const CTaskDialog&) = delete;
    CTaskDialog& operator=(const CTaskDialog&) = delete;

    void SetWindowTitle(const QString& title);
    void SetMainInstruction(const QString& text);
    void SetContent(const QString& text);
    void SetMainIcon(Icon icon);
    // A button of our own with its text and the id it answers with.
    void AddButton(const QString& text, int id);
    // A common button of the system (OK, Cancel, Abort, Retry, Ignore, Yes, No) by its id.
    void AddCommonButton(int id);
    void SetDefaultButton(int id);
    void SetVerificationText(const QString& text);
    // Whether the verification box is ticked (false when there is none).
    bool IsVerificationChecked() const;
    // Content shown as rich text whose links call OnHyperlinkClicked.
    void EnableHyperlinks(bool enable);

    // Shows the box modally; answers the id of the button that closed it, kIdCancel when
    // it was closed otherwise.
    int DoModal();

    QMessageBox& Box() { return m_box; }

    // Process-wide, GUI thread only; an empty hook lets boxes wait for the user again.
    static void SetAutoAnswerHook(AutoAnswerHook hook);

protected:
    virtual void OnHyperlinkClicked(const QString& href);

private:
    void ApplyTexts();

    QMessageBox m_box;
    QString m_instruction;
    QString m_content;
    bool m_hyperlinks = false;
};

// The id a button of a task dialog answers with (its control id); 0 for none.
int TaskDialogButtonId(const QAbstractButton* button);
// For hooks: clicks the box's button that answers with id; false when there is none.
bool ClickTaskDialogButton(QMessageBox& box, int id);

} // namespace QBUI
