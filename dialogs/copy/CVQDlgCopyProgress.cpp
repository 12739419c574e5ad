/*
 * Runs a command on a worker thread behind a dialog with two progress bars. DoModal enters the
 * modal loop, OnInitDialog connects the bars to the command and then starts the worker, and
 * RunCommand executes the command there and stores the result for GetExitCode. Cancel takes
 * another path: OnCancel fires an event for the operation id, and the context the command runs
 * under carries a breaker with the same id. The exit code is atomic because the worker writes it
 * and the GUI thread may read it.
 */
#include "dialogs/copy/CVQDlgCopyProgress.h"

#include "core/errors/VQError.h"
#include "core/log/CRKLog.h"
#include "core/uicontext/CVQUICntxExI.h"
#include "core/uicontext/CVQUICntxFactoryHolder.h"
#include "platform/ui/taskdialog/TaskDialogIds.h"
#include "platform/ui/widgets/WidgetIds.h"
#include "services/commands/breakers/CVQWndBreaker.h"
#include "core/uicontext/CVQDoublePrgOperationI.h"
#include "uifw/widgets/dialogs/VQDialogTexts.h"
#include "uifw/widgets/uicontext/CVQProgressUIMFCImpl.h"
#include "uifw/widgets/wait/VQWaitAnimation.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

CVQDlgCopyProgress::CVQDlgCopyProgress(CVQCommandPtr command, CVQUICntxPtr uiContext, DWORD operationId,
                                       QWidget* parent)
    : CCancellableWorkerDialog(kTemplateId, kTickMs, parent), m_command(std::move(command)), m_uiContext(std::move(uiContext)),
      m_operationId(operationId), m_animation(new QLabel(this)), m_overall(new QProgressBar(this)),
      m_file(new QProgressBar(this)), m_status(new QLabel(this))
{
    setObjectName(QStringLiteral("copyProgress"));
    setWindowTitle(QStringLiteral("Quillbrook"));
    QBUI::SetWidgetId(m_animation, static_cast<int>(kAnimationControl));
    QBUI::SetWidgetId(m_overall, static_cast<int>(kOverallBar));
    QBUI::SetWidgetId(m_file, static_cast<int>(kFileBar));
    QBUI::SetWidgetId(m_status, static_cast<int>(kStatusText));
    // The animation on the dialog's light blue.
    m_animation->setAutoFillBackground(true);
    m_animation->setStyleSheet(QStringLiteral("background-color: rgb(191, 219, 255);"));
    m_animation->setFixedHeight(56);
    m_animation->setAlignment(Qt::AlignCenter);
    // As plain text, a file name with angle brackets or ampersands is shown literally and not read
    // as markup.
    m_status->setTextFormat(Qt::PlainText);
    m_status->setMinimumWidth(380);
    m_overall->setTextVisible(false);
    m_file->setTextVisible(false);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    QBUI::SetWidgetId(cancel, QBUI::kIdCancel);
    // Qt could otherwise make this button the dialog's default, and Enter would cancel the copy.
    cancel->setAutoDefault(false);
    connect(cancel, &QPushButton::clicked, this, &CVQDlgCopyProgress::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_animation);
    layout->addWidget(m_status);
    layout->addWidget(m_file);
    layout->addWidget(m_overall);
    layout->addLayout(buttons);
}

// The wait cannot be left to the base class: RunCommand uses this class's members, and they are
// destroyed before the base destructor runs.
CVQDlgCopyProgress::~CVQDlgCopyProgress()
{
    // A dialog that never ran its worker to the end (it was not shown) still waits for it.
    WaitForWorker();
}

// The class has two bases, so the pointer is converted to QWidget before it becomes a number.
// Whoever turns the number back must cast it to QWidget as well.
std::uintptr_t CVQDlgCopyProgress::GetWindow() const
{
    return reinterpret_cast<std::uintptr_t>(static_cast<const QWidget*>(this));
}

// Without a command no dialog opens and the result is -1. Otherwise it is 0 whatever exec
// returned, and the command's outcome has to be read from GetExitCode.
int CVQDlgCopyProgress::DoModal()
{
    if (!m_command)
        return -1;
    exec();
    return 0;
}

void CVQDlgCopyProgress::OnInitDialog()
{
    CCancellableWorkerDialog::OnInitDialog();
    LocalizeDialogControls(this);
    SetCaptionFromTemplate();
    m_status->clear();
    PlayWaitAnimation(m_animation, kAnimationId);
    // The landed command's first listener follows the current file (with its text), the
    // second the whole copy.
    m_first = std::make_shared<RKUIMFC::CVQProgressUIMFCImpl>(m_file, m_status);
    m_second = std::make_shared<RKUIMFC::CVQProgressUIMFCImpl>(m_overall, nullptr);
    // A command without the two-bar interface runs all the same, but is given no listeners here.
    if (const auto twoBars = VQQueryInterface<CVQDoublePrgOperationI>(m_command, IID_CVQDoublePrgOperationI))
        twoBars->SetPrgListeners(m_first, m_second);
    // The worker comes last, so that the command has its listeners before it can report any
    // progress.
    StartWorker([this] { RunCommand(); });
}

// Runs on the worker. A CVQError or a standard exception is logged and ends here, with the exit
// code still 0, the same as when Execute returns false.
void CVQDlgCopyProgress::RunCommand()
{
    int exitCode = 0;
    try {
        CVQUICntxPtr clone;
        // The breaker is set on a clone and not on the caller's context. The clone has to support
        // CVQUICntxExI, which is checked before the command runs.
        VQVerify(CloneUICntx(m_uiContext, clone));
        const auto settable = std::dynamic_pointer_cast<CVQUICntxExI>(clone);
        VQVerifyNotNull(settable);
        settable->SetBreaker(std::make_shared<CVQWndBreaker>(m_operationId));
        exitCode = m_command->Execute(clone) ? 1 : 0;
    } catch (const CVQError& error) {
        CRKLog::Instance().LogVQError(L"CVQDlgCopyProgress::RunCommand", error);
    } catch (const std::exception& error) {
        CRKLog::Instance().LogPair(RKLOG_LEVEL_ERROR, L"CVQDlgCopyProgress::RunCommand",
                                   QString::fromUtf8(error.what()).toStdWString());
    }
    m_exitCode.store(exitCode);
}

// Each further Cancel counts and fires the event again.
void CVQDlgCopyProgress::OnCancel()
{
    ++m_cancels;
    FireCntxOpBroken(m_operationId);
}

// The dialog gets no parent because the shared pointer owns it: a Qt parent would delete it a
// second time.
CVQDlgCopyProgressFactory CVQDlgCopyProgress::Factory()
{
    return [](const CVQCommandPtr& command, const CVQUICntxPtr& uiContext, DWORD operationId) {
        return std::make_shared<CVQDlgCopyProgress>(command, uiContext, operationId);
    };
}
