/*
 * Runs one repair command on a thread of its own while the GUI thread keeps a modal wait dialog
 * alive. OnInitDialog prepares the question owner and the progress listeners and then starts the
 * worker and the poll timer. The worker leaves its outcome in two atomics, result first and
 * finished flag second. The timer's tick sees the flag, joins the thread and ends the dialog, and
 * hiding the dialog gives the question ownership back.
 */
#include "app/shell/catalog/CVQDlgCatalogRepair.h"

#include "app/shell/engine/CVQUIEngine.h"
#include "core/errors/VQError.h"
#include "core/log/CRKLog.h"
#include "core/uicontext/CVQDoublePrgOperationI.h"
#include "platform/ui/widgets/WidgetIds.h"
#include "uifw/widgets/dialogs/VQDialogTexts.h"
#include "uifw/widgets/uicontext/CVQProgressUIMFCImpl.h"

#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <QVBoxLayout>

namespace QBUI {

CVQDlgCatalogRepair::CVQDlgCatalogRepair(SWorkerRecord record, CVQUIEngine* engine, QWidget* parent)
    : CWorkerWaitDialog(kTemplateId, parent), m_record(std::move(record)), m_engine(engine),
      m_overall(new QProgressBar(this)), m_step(new QProgressBar(this)), m_status(new QLabel(this)),
      m_timer(new QTimer(this))
{
    setObjectName(QStringLiteral("catalogRepair"));
    setWindowTitle(QStringLiteral("Quillbrook"));
    QBUI::SetWidgetId(m_overall, static_cast<int>(kOverallBar));
    QBUI::SetWidgetId(m_step, static_cast<int>(kStepBar));
    QBUI::SetWidgetId(m_status, static_cast<int>(kStatusText));
    m_status->setTextFormat(Qt::PlainText);
    m_status->setMinimumWidth(380);
    m_overall->setTextVisible(false);
    m_step->setTextVisible(false);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_status);
    layout->addWidget(m_step);
    layout->addWidget(m_overall);
    m_timer->setInterval(kPollIntervalMs);
    connect(m_timer, &QTimer::timeout, this, &CVQDlgCatalogRepair::OnTick);
}

CVQDlgCatalogRepair::~CVQDlgCatalogRepair()
{
    // OnTick has normally joined already. If the dialog goes away earlier, this waits for the
    // command to end, because the worker uses the members and destroying a joinable std::thread
    // terminates the process.
    if (m_worker.joinable())
        m_worker.join();
    // Still set only when no hide event has popped the owner, so each push is popped once.
    if (m_ownerPushed && m_engine)
        m_engine->PopOwnerWindow();
}

void CVQDlgCatalogRepair::OnInitDialog()
{
    CWorkerWaitDialog::OnInitDialog();
    LocalizeDialogControls(this);
    SetCaptionFromTemplate();
    if (m_engine) {
        m_engine->PushOwnerWindow(this);
        m_ownerPushed = true;
    }
    // As the two-bar interface has it: the first listener follows the current step with its
    // text, the second the whole repair.
    m_first = std::make_shared<RKUIMFC::CVQProgressUIMFCImpl>(m_step, m_status);
    m_second = std::make_shared<RKUIMFC::CVQProgressUIMFCImpl>(m_overall, nullptr);
    // Listeners and owner are in place before the worker starts, so the command's first progress
    // report or question finds them. A command without the two-bar interface still runs, but its
    // bars are not fed from here.
    if (const auto twoBars = VQQueryInterface<CVQDoublePrgOperationI>(m_record.command, IID_CVQDoublePrgOperationI))
        twoBars->SetPrgListeners(m_first, m_second);
    StartWorker();
    m_timer->start();
}

void CVQDlgCatalogRepair::StartWorker()
{
    m_worker = std::thread([this] { RunCommand(); });
}

void CVQDlgCatalogRepair::RunCommand()
{
    // Stays E_FAIL unless Execute returns true, so a false return and a caught exception end
    // alike; only the exceptions are logged here.
    HRESULT result = E_FAIL;
    try {
        VQVerifyNotNull(m_record.command.get());
        if (m_record.command->Execute(m_record.uiContext))
            result = S_OK;
    } catch (const CVQError& error) {
        CRKLog::Instance().LogVQError(L"CVQDlgCatalogRepair::RunCommand", error);
    } catch (const std::exception& error) {
        CRKLog::Instance().LogPair(RKLOG_LEVEL_ERROR, L"CVQDlgCatalogRepair::RunCommand",
                                   QString::fromUtf8(error.what()).toStdWString());
    }
    m_result.store(result);
    // Stored last: the release pairs with the acquire in OnTick, so whoever sees the flag set also
    // sees the result.
    m_finished.store(true, std::memory_order_release);
}

void CVQDlgCatalogRepair::OnTick()
{
    if (!m_finished.load(std::memory_order_acquire))
        return;
    // Stopped before the dialog ends, so no later tick joins the thread a second time. The join is
    // short, as setting the flag is the worker's last step.
    m_timer->stop();
    m_worker.join();
    done(QDialog::Accepted);
}

void CVQDlgCatalogRepair::hideEvent(QHideEvent* event)
{
    // Questions go back to the window that owned them before.
    if (m_ownerPushed && m_engine) {
        // Cleared before the pop, so neither another hide event nor the destructor pops an owner
        // that isn't this dialog.
        m_ownerPushed = false;
        m_engine->PopOwnerWindow();
    }
    CWorkerWaitDialog::hideEvent(event);
}

} // namespace QBUI
