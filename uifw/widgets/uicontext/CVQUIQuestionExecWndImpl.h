#pragma once
// Shows a question of the question table as a task-dialog message box: the question kind
// picks the button set, the application title is the caption, the warning icon is shown
// and the check box is offered when the table gives one. A question asked on a worker is
// shown on the GUI thread while the worker waits; when it cannot be shown the worker gets a
// CVQError, never an answer nobody gave.

#include "core/uicontext/CVQUIQuestionExecI.h"

class CVQUICntxWndCBI;

class CVQUIQuestionExecWndImpl : public CVQUIQuestionExecI {
public:
    // owner may be null; it must outlive the executor.
    explicit CVQUIQuestionExecWndImpl(CVQUICntxWndCBI* owner);

    void Ask(UINT kind, const SUIQuestionVerification* verification, const SUIQuestion& question,
             SUIAnswer& answer) override;

    // The task-dialog kind a question kind is shown with.
    static UINT TaskBoxKindOf(UINT questionKind);
    // The answer code of the button that closed the box.
    static UINT AnswerOfButton(int buttonId);

private:
    CVQUICntxWndCBI* m_owner;
};
