/*
 * Runs a scan on a worker thread and mirrors its progress in a modal window that polls instead of
 * being called back. Show ties the run to a breaker and builds the window around it; OnInitDialog
 * starts the worker, each tick copies the shared status and the sink's lines into the widgets, and
 * OnWorkerEnded turns the worker's end record into the modal result. The worker writes m_end and
 * m_resultId, so they mean something only after it has ended. Cancelling merely fires the break
 * for operation 0, and the window closes when the run has reacted.
 */
#include "dialogs/scan/progress/CVQDlgScanProgress.h"

#include "dialogs/scan/progress/VQScanLog.h"

#include "core/errors/VQError.h"
#include "core/log/CRKLog.h"
#include "core/resources/VQResources.h"
#include "platform/ui/taskdialog/TaskDialogIds.h"
#include "platform/ui/widgets/WidgetIds.h"
#include "services/commands/breakers/CVQWndBreaker.h"
#include "services/commands/breakers/CWndCntxOpBrokenEvt.h"
#include "services/commands/scan/CScanRun.h"
#include "uifw/widgets/dialogs/VQDialogIds.h"
#include "uifw/widgets/dialogs/VQDialogTexts.h"
#include "uifw/widgets/taskbox/VQTaskMessageBox.h"
#include "uifw/widgets/wait/VQWaitAnimation.h"

#include <QFontMetrics>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMovie>
#include <QPushButton>
#include <QVBoxLayout>

#include <cstdio>

namespace QBUI {

namespace {

// The state texts 0 to 4.
constexpr UINT kIdsFirstState = 5501;
// Bounds the state before it is added to the first text's id: states 0 to 4 give ids 5501 to 5505.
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
    : CCancellableWorkerDialog(kTemplateId, kTickMs, parent), m_run(std::move(run)), m_status(std::move(status)), m_sink(std::move(sink)),
      m_path(MakeProgressValue(this, kIdPath)), m_files(MakeProgressValue(this, kIdFiles)), m_nested(MakeProgressValue(this, kIdNested)),
      m_elapsed(MakeProgressValue(this, kIdElapsed)), m_state(MakeProgressValue(this, kIdState)), m_animation(new QLabel(this)),
      m_errors(new QListWidget(this)), m_details(new QPushButton(QStringLiteral("&Details >>"), this)),
      m_cancel(new QPushButton(QStringLiteral("Cancel"), this))
{
    // ShowStatus uses the status without a null check, so a missing one is replaced by an empty
    // one here.
    if (!m_status)
        m_status = std::make_shared<VQScan::CScanStat>();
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
    // The window follows its layout's size, so it grows and shrinks when ToggleDetails shows or
    // hides the error list.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // The button takes the same route as Escape, so CanCancel and OnCancel govern both.
    connect(m_cancel, &QPushButton::clicked, this, &CVQDlgScanProgress::reject);
    connect(m_details, &QPushButton::clicked, this, &CVQDlgScanProgress::ToggleDetails);
}

CVQDlgScanProgress::~CVQDlgScanProgress()
{
    // The worker always ends before the window goes.
    WaitForWorker();
    PopOwner();
}

// Called from done() and again from the destructor, which covers a window destroyed without being
// closed. The flag makes the second call do nothing, so each push is given back at most once.
void CVQDlgScanProgress::PopOwner()
{
    if (m_ownerPushed && m_popOwner)
        m_popOwner();
    m_ownerPushed = false;
}

void CVQDlgScanProgress::done(int result)
{
    PopOwner();
    CCancellableWorkerDialog::done(result);
}

// Hours are not wrapped at 24: 90061 seconds give 25 hours, 1 minute and 1 second, "25:01:01". A
// negative count is shown as zero.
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
    CCancellableWorkerDialog::OnInitDialog();
    LocalizeDialogControls(this);
    for (QLabel* label : {m_path, m_files, m_nested, m_elapsed, m_state})
        label->clear();
    // The run's questions open over this window, not over the one behind it.
    if (m_pushOwner && !m_ownerPushed) {
        m_pushOwner(this);
        m_ownerPushed = true;
    }
    // Both clocks start together, just before the worker does. The steady clock keeps the elapsed
    // time right when the system time is changed.
    m_start = m_lastElapsed = std::chrono::steady_clock::now();
    m_elapsed->setText(QString::fromStdWString(FormatElapsed(0)));
    StartWorker([this] {
        std::uint64_t id = 0;
        // An empty run ends as E_POINTER instead of throwing on the call.
        m_end = RunScanWork([this, &id] { return m_run ? m_run(id) : E_POINTER; });
        // The id is kept only for a successful run; after a failure or a break it stays 0,
        // whatever the run wrote into it.
        m_resultId = m_end.Succeeded() ? id : 0;
    });
}

void CVQDlgScanProgress::OnProgressTick(bool)
{
    ShowStatus();
    const auto now = std::chrono::steady_clock::now();
    // Ticks come about ten times a second, but the label is rewritten only after more than a
    // second. The time is counted from m_start, so late ticks do not add up to an error.
    if (now - m_lastElapsed > std::chrono::milliseconds(1000)) {
        const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(now - m_start).count();
        m_elapsed->setText(QString::fromStdWString(FormatElapsed(seconds)));
        m_lastElapsed = now;
    }
}

int CVQDlgScanProgress::OnWorkerEnded()
{
    // Must be set before the questions below: the end record counts a stop the user asked for as a
    // cancel, not as a failure.
    m_end.stopAsked = IsStopAsked();
    m_succeeded = m_end.Succeeded();
    m_cancelled = m_end.Cancelled();
    if (m_end.Failed())
        ShowFailure();
    return m_succeeded ? 1 : 0;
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
    // A box that cannot be shown is only logged, so the window still closes with its result; the
    // text already stands in the state field and the list.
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
    // Cleared before the values are read, so a change the worker makes meanwhile raises the flag
    // again and is picked up by the next tick. Clearing it afterwards could lose that change.
    m_status->ClearChanged();
    const QString text = QString::fromStdWString(m_status->CopyText());
    // The middle is cut out so that the start of the path and the file name stay visible; the
    // tooltip has the whole path.
    m_path->setText(QFontMetrics(m_path->font()).elidedText(text, Qt::ElideMiddle, m_path->contentsRect().width()));
    m_path->setToolTip(text);
    m_files->setText(QString::number(static_cast<std::uint32_t>(m_status->GetFilesScanned())));
    m_nested->setText(QString::number(static_cast<std::uint32_t>(m_status->GetNestedFound())));
    const std::int32_t state = m_status->GetState();
    // m_lastState starts at -1, so state 0 is shown the first time too.
    if (state != m_lastState)
        ShowState(state);
}

// Shows the state's text, blank for a state out of range or a text that cannot be loaded, and
// picks the animation. Only the scanning and audio CD states choose one; any other state leaves
// the current animation as it is.
void CVQDlgScanProgress::ShowState(std::int32_t state)
{
    m_lastState = state;
    const bool known = state >= 0 && state < kStateCount;
    std::wstring text;
    if (!known || !LoadResString(kIdsFirstState + static_cast<UINT>(state), text))
        text.clear();
    m_state->setText(QString::fromStdWString(text));
    // CanCancel reads the button's enabled state, so this also turns off Escape and the close box
    // while the run is stopping.
    if (state == VQScan::CScanStat::kStateAborting)
        m_cancel->setEnabled(false);
    if (state != VQScan::CScanStat::kStateScanning && state != VQScan::CScanStat::kStateAudioCD)
        return;
    const UINT animation = state == VQScan::CScanStat::kStateAudioCD ? kAnimationAudioCD : kAnimationScanning;
    if (m_movie && animation == m_animationId)
        return; // already playing
    // The pointer is reset at once because OnCancel, ShowFailure and GetAnimation go by it, and no
    // new animation may be had.
    delete m_movie;
    m_movie = nullptr;
    m_animation->clear();
    m_animationId = animation;
    m_movie = PlayWaitAnimation(m_animation, animation);
}

bool CVQDlgScanProgress::CanCancel() const { return m_cancel->isEnabled(); }

void CVQDlgScanProgress::OnCancel()
{
    if (m_movie)
        m_movie->stop();
    // Reaches the run through the breaker that Show made for the same operation number, 0; the two
    // must stay equal.
    FireCntxOpBroken(0);
}

void CVQDlgScanProgress::ToggleDetails()
{
    m_errors->setVisible(!m_errors->isVisible());
    m_details->setText(m_errors->isVisible() ? QStringLiteral("<< &Details") : QStringLiteral("&Details >>"));
}

SScanRunEnd CScanProgressDisplayDlgImpl::Show(CScanRun& run, const CVQScanLogRTUIPtr& sink)
{
    run.UseBreaker(std::make_shared<CVQWndBreaker>(0));
    // The scan log is opened for the first run of the process and kept open.
    run.SetLog(&OpenScanLog());
    // The window holds the run by reference. Its destructor waits for the worker, so the worker
    // cannot use the run after this function has returned.
    CVQDlgScanProgress dialog(
        [&run](std::uint64_t& id) {
            const HRESULT hr = run.Run();
            id = run.GetResultISID();
            return hr;
        },
        run.GetScanStat(), sink);
    // Has to come before the window is run, since OnInitDialog makes the push.
    dialog.SetOwnerStack(m_owners.push, m_owners.pop);
    if (m_runner)
        m_runner(dialog);
    else
        dialog.exec();
    // Returned by value, so the caller's copy is made before the window is destroyed.
    return dialog.GetEnd();
}

} // namespace QBUI
