#include "dialogs/scan/progress/CVQDlgScanProgress.h"

#include "dialogs/scan/progress/VQScanLog.h"

#include "core/errors/VQError.h"
#include "core/log/CRKLog.h"
#include "core/resources/VQResources.h"
#include "core/uicontext/CVQUICntxExI.h"
#include "core/uicontext/CVQUICntxFactoryHolder.h"
#include "platform/ui/taskdialog/TaskDialogIds.h"
#include "platform/ui/widgets/WidgetIds.h"
#include "services/commands/breakers/CVQWndBreaker.h"
#include "services/commands/breakers/CWndCntxOpBrokenEvt.h"
#include "services/commands/scan/CScanProgressHeadlessImpl.h"
#include "uifw/widgets/dialogs/VQDialogIds.h"
#include "uifw/widgets/dialogs/VQDialogTexts.h"
#include "uifw/widgets/taskbox/VQTaskMessageBox.h"
#include "uifw/widgets/wait/VQWaitAnimation.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMovie>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <cstdio>

namespace QBUI {

namespace {

// The state texts 0 to 4.
constexpr UINT kIdsFirstState = 5501;
constexpr std::int32_t kStateCount = 5;
constexpr UINT kAnimationScanning = 101;
constexpr UINT kAnimationAudioCD = 104;

QLabel* MakeProgressValue(QWidget* parent, int id)
{
    auto* label = new QLabel(parent);
    QBUI::SetWidgetId(label, id);
    label->setFrameShape(QFrame::StyledPanel);
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    return label;
}

} // namespace

CVQDlgScanProgress::CVQDlgScanProgress(Run run, std::shared_ptr<VQScan::CScanStat> status, CVQScanLogRTUIPtr sink,
                                       QWidget* parent)
    : CRKDialog(kTemplateId, parent), m_run(std::move(run)), m_status(std::move(status)), m_sink(std::move(sink)),
      m_path(MakeProgressValue(this, kIdPath)), m_files(MakeProgressValue(this, kIdFiles)), m_nested(MakeProgressValue(this, kIdNested)),
      m_elapsed(MakeProgressValue(this, kIdElapsed)), m_state(MakeProgressValue(this, kIdState)), m_animation(new QLabel(this)),
      m_errors(new QListWidget(this)), m_details(new QPushButton(QStringLiteral("&Details >>"), this)),
      m_cancel(new QPushButton(QStringLiteral("Cancel"), this)), m_timer(new QTimer(this))
{
    if (!m_status)
        m_status = std::make_shared<VQScan::CScanStat>();
    setModal(true);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setWindowTitle(QStringLiteral("Quillbrook"));
    QBUI::SetWidgetId(m_animation, kIdAnimation);
    QBUI::SetWidgetId(m_errors, kIdErrors);
    QBUI::SetWidgetId(m_details, kIdDetails);
    QBUI::SetWidgetId(m_cancel, kIdCancel);
    m_animation->setFixedSize(48, 48);
    m_path->setMinimumWidth(360);
    m_errors->setVisible(false);
    m_errors->setMinimumHeight(120);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Reading:"), m_path);
    form->addRow(QStringLiteral("Files scanned:"), m_files);
    form->addRow(QStringLiteral("Elements found:"), m_nested);
    form->addRow(QStringLiteral("Elapsed time:"), m_elapsed);
    form->addRow(QStringLiteral("State:"), m_state);
    auto* top = new QHBoxLayout;
    top->addWidget(m_animation, 0, Qt::AlignTop);
    top->addLayout(form, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_details);
    buttons->addStretch(1);
    buttons->addWidget(m_cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(buttons);
    layout->addWidget(m_errors, 1);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    m_timer->setInterval(kTickMs);
    connect(m_timer, &QTimer::timeout, this, &CVQDlgScanProgress::OnTick);
    connect(m_cancel, &QPushButton::clicked, this, &CVQDlgScanProgress::reject);
    connect(m_details, &QPushButton::clicked, this, &CVQDlgScanProgress::ToggleDetails);
}

CVQDlgScanProgress::~CVQDlgScanProgress()
{
    // The worker always ends before the window goes.
    if (m_worker.joinable())
        m_worker.join();
    PopOwner();
}

void CVQDlgScanProgress::PopOwner()
{
    if (m_ownerPushed && m_popOwner)
        m_popOwner();
    m_ownerPushed = false;
}

void CVQDlgScanProgress::done(int result)
{
    PopOwner();
    CRKDialog::done(result);
}

std::wstring CVQDlgScanProgress::FormatElapsed(std::int64_t seconds)
{
    if (seconds < 0)
        seconds = 0;
    wchar_t text[32];
    std::swprintf(text, std::size(text), L"%02lld:%02lld:%02lld", static_cast<long long>(seconds / 3600),
                  static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60));
    return text;
}

void CVQDlgScanProgress::OnInitDialog()
{
    CRKDialog::OnInitDialog();
    LocalizeDialogControls(this);
    for (QLabel* label : {m_path, m_files, m_nested, m_elapsed, m_state})
        label->clear();
    // The run's questions open over this window, not over the one behind it.
    if (m_pushOwner && !m_ownerPushed) {
        m_pushOwner(this);
        m_ownerPushed = true;
    }
    m_start = m_lastElapsed = std::chrono::steady_clock::now();
    m_elapsed->setText(QString::fromStdWString(FormatElapsed(0)));
    m_worker = std::thread([this] {
        std::uint64_t id = 0;
        m_end = RunScanWork([this, &id] { return m_run ? m_run(id) : E_POINTER; });
        m_resultId = m_end.Succeeded() ? id : 0;
        m_finished.store(true, std::memory_order_release);
    });
    m_timer->start();
}

void CVQDlgScanProgress::OnTick()
{
    const bool ended = m_finished.load(std::memory_order_acquire);
    if (ended) {
        m_timer->stop();
        m_end.stopAsked = m_stopAsked;
        m_succeeded = m_end.Succeeded();
        m_cancelled = m_end.Cancelled();
    }
    ShowStatus();
    const auto now = std::chrono::steady_clock::now();
    if (now - m_lastElapsed > std::chrono::milliseconds(1000)) {
        const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(now - m_start).count();
        m_elapsed->setText(QString::fromStdWString(FormatElapsed(seconds)));
        m_lastElapsed = now;
    }
    if (ended) {
        if (m_end.Failed())
            ShowFailure();
        done(m_succeeded ? 1 : 0);
    }
}

void CVQDlgScanProgress::ShowFailure()
{
    const std::wstring text = m_end.FailureText();
    if (text.empty())
        return; // the command says that the scan failed
    if (m_movie)
        m_movie->stop();
    m_state->setText(QString::fromStdWString(text));
    m_errors->addItem(QString::fromStdWString(text));
    try {
        ShowTaskMessageBox(this, text, L"", L"", TASKBOX_OK, QBUI::kIconHand);
    } catch (const CVQError& error) {
        CRKLog::Instance().LogVQError(L"CVQDlgScanProgress::ShowFailure", error);
    }
}

void CVQDlgScanProgress::ShowStatus()
{
    if (m_sink) {
        const std::vector<std::wstring> lines = m_sink->GetLines();
        for (auto row = static_cast<std::size_t>(m_errors->count()); row < lines.size(); ++row)
            m_errors->addItem(QString::fromStdWString(lines[row]));
    }
    if (!m_status->IsChanged()) {
        // From now on every item's path is published.
        m_status->RequestText();
        return;
    }
    m_status->ClearChanged();
    const QString text = QString::fromStdWString(m_status->CopyText());
    m_path->setText(QFontMetrics(m_path->font()).elidedText(text, Qt::ElideMiddle, m_path->contentsRect().width()));
    m_path->setToolTip(text);
    m_files->setText(QString::number(static_cast<std::uint32_t>(m_status->GetFilesScanned())));
    m_nested->setText(QString::number(static_cast<std::uint32_t>(m_status->GetNestedFound())));
    const std::int32_t state = m_status->GetState();
    if (state != m_lastState)
        ShowState(state);
}

void CVQDlgScanProgress::ShowState(std::int32_t state)
{
    m_lastState = state;
    const bool known = state >= 0 && state < kStateCount;
    std::wstring text;
    if (!known || !LoadResString(kIdsFirstState + static_cast<UINT>(state), text))
        text.clear();
    m_state->setText(QString::fromStdWString(text));
    if (state == VQScan::CScanStat::kStateAborting)
        m_cancel->setEnabled(false);
    if (state != VQScan::CScanStat::kStateScanning && state != VQScan::CScanStat::kStateAudioCD)
        return;
    const UINT animation = state == VQScan::CScanStat::kStateAudioCD ? kAnimationAudioCD : kAnimationScanning;
    if (m_movie && animation == m_animationId)
        return; // already playing
    delete m_movie;
    m_movie = nullptr;
    m_animation->clear();
    m_animationId = animation;
    m_movie = PlayWaitAnimation(m_animation, animation);
}

void CVQDlgScanProgress::reject()
{
    if (m_movie)
        m_movie->stop();
    m_stopAsked = true;
    FireCntxOpBroken(0);
}

void CVQDlgScanProgress::closeEvent(QCloseEvent* event)
{
    // The window's close button cancels like the Cancel button; the worker's end closes it.
    event->ignore();
    if (m_cancel->isEnabled())
        reject();
}

void CVQDlgScanProgress::ToggleDetails()
{
    m_errors->setVisible(!m_errors->isVisible());
    m_details->setText(m_errors->isVisible() ? QStringLiteral("<< &Details") : QStringLiteral("&Details >>"));
}

namespace {

// The window behind the commands' progress interface.
class CScanProgressDlgRun : public CVQDlgScanProgressI {
public:
    CScanProgressDlgRun(SScanProgressRequest request, CVQScanLogRTUIPtr sink,
                        CScanProgressFactoryDlgImpl::ModalRunner runner, CScanProgressFactoryDlgImpl::SOwnerStack owners)
        : m_request(std::move(request)), m_sink(std::move(sink)), m_runner(std::move(runner)),
          m_owners(std::move(owners))
    {
        if (!m_request.status)
            m_request.status = std::make_shared<VQScan::CScanStat>();
        // The run's context breaks when operation 0 is cancelled.
        CVQUICntxPtr clone;
        if (m_request.uiContext && CloneUICntx(m_request.uiContext, clone)) {
            if (const auto settable = std::dynamic_pointer_cast<CVQUICntxExI>(clone)) {
                settable->SetBreaker(std::make_shared<CVQWndBreaker>(0));
                m_request.uiContext = clone;
            }
        }
    }

    void DoModal() override
    {
        // The scan log is opened for the first run of the process and kept open.
        m_request.log = &OpenScanLog();
        const SScanProgressRequest& request = m_request;
        const CVQScanLogRTUIPtr& sink = m_sink;
        CVQDlgScanProgress dialog(
            [&request, &sink](std::uint64_t& id) {
                CScanProgressHeadlessImpl run(request, sink, false);
                run.DoModal();
                id = run.GetResultISID();
                return run.GetResult();
            },
            m_request.status, m_sink);
        dialog.SetOwnerStack(m_owners.push, m_owners.pop);
        if (m_runner)
            m_runner(dialog);
        else
            dialog.exec();
        m_succeeded = dialog.IsSucceeded();
        m_cancelled = dialog.IsCancelled();
        m_resultId = dialog.GetResultISID();
        // The worker's error is the command's to log.
        if (dialog.GetEnd().failure)
            CVQErrorGlobal::Store(*dialog.GetEnd().failure);
    }
    bool IsSucceeded() const override { return m_succeeded; }
    bool IsCancelled() const override { return m_cancelled; }
    std::uint64_t GetResultISID() const override { return m_resultId; }
    const std::shared_ptr<VQScan::CScanStat>& GetScanStat() const override { return m_request.status; }

private:
    SScanProgressRequest m_request;
    CVQScanLogRTUIPtr m_sink;
    CScanProgressFactoryDlgImpl::ModalRunner m_runner;
    CScanProgressFactoryDlgImpl::SOwnerStack m_owners;
    bool m_succeeded = false;
    bool m_cancelled = false;
    std::uint64_t m_resultId = 0;
};

} // namespace

std::unique_ptr<CVQDlgScanProgressI> CScanProgressFactoryDlgImpl::Create(const SScanProgressRequest& request,
                                                                        const CVQScanLogRTUIPtr& sink)
{
    return std::make_unique<CScanProgressDlgRun>(request, sink, m_runner, m_owners);
}

} // namespace QBUI
