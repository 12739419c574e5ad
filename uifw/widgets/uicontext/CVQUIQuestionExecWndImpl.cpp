/*
 * Turns a question into a message box and the button that closed it back into an answer code. Ask
 * fetches the owner window on the GUI thread, maps the question kind with TaskBoxKindOf, shows the
 * box and maps the returned button with AnswerOfButton. Both mappings hand a value they do not
 * list through unchanged.
 */
#include "uifw/widgets/uicontext/CVQUIQuestionExecWndImpl.h"

#include "core/uicontext/CVQUICntxFactoryHolder.h"
#include "platform/ui/executor/GuiThread.h"
#include "platform/ui/taskdialog/TaskDialogIds.h"
#include "uifw/widgets/taskbox/VQTaskMessageBox.h"
#include "uifw/widgets/uicontext/CVQUICntxWndCBI.h"

#include <QWidget>

CVQUIQuestionExecWndImpl::CVQUIQuestionExecWndImpl(CVQUICntxWndCBI* owner) : m_owner(owner) {}

UINT CVQUIQuestionExecWndImpl::TaskBoxKindOf(UINT questionKind)
{
    // Kinds 1 and 2 share the Yes/No buttons. A kind above 3 is taken as a task-box kind already,
    // so 5 stays 5.
    switch (questionKind) {
    case 0: return TASKBOX_RETRY_SKIP_CANCEL;
    case 1:
    case 2: return TASKBOX_YES_NO;
    case 3: return TASKBOX_RETRY_IGNORE_CANCEL;
    default: return questionKind;
    }
}

UINT CVQUIQuestionExecWndImpl::AnswerOfButton(int buttonId)
{
    switch (buttonId) {
    case QBUI::kIdOk: return UIANSWER_OK;
    case QBUI::kIdCancel: return UIANSWER_CANCEL;
    case QBUI::kIdAbort: return UIANSWER_ABORT;
    case QBUI::kIdRetry: return UIANSWER_RETRY;
    case QBUI::kIdIgnore: return UIANSWER_IGNORE;
    case QBUI::kIdYes: return UIANSWER_YES;
    case QBUI::kIdNo: return UIANSWER_NO;
    case QBUI::kIdSkip: return UIANSWER_SKIP;
    default: return static_cast<UINT>(buttonId);
    }
}

void CVQUIQuestionExecWndImpl::Ask(UINT kind, const SUIQuestionVerification* verification,
                                   const SUIQuestion& question, SUIAnswer& answer)
{
    const std::wstring caption = GetUICntxFactoryHolder().GetAppTitle();
    // Stays null without m_owner; the box is then shown without an owner window.
    QWidget* owner = nullptr;
    if (m_owner)
        RunBoxOnGuiThread(L"The question", [&] { owner = m_owner->GetOwnerWindow(); });

    // Starts false so that verified has a defined value even if the box never writes it.
    bool checked = false;
    const int button =
        ShowTaskMessageBox(owner, question.message, question.detail, caption, TaskBoxKindOf(kind), QBUI::kIconExclamation,
                           verification != nullptr, verification ? verification->textId : 0, &checked);
    answer.answer = AnswerOfButton(button);
    answer.verified = checked;
}
