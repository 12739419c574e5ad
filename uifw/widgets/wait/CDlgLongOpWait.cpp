/*
 * Keeps a modal dialog open while a job runs on another thread and carries the job's outcome back
 * to the caller. RunWithWaitDialog starts the worker, which stores its result and then makes the
 * shared future ready; the dialog's timer polls that future and ends the dialog. The result and
 * the failure need no lock because the caller reads them only after joining the worker.
 */
#include "uifw/widgets/wait/CDlgLongOpWait.h"

#include "core/errors/VQError.h"
#include "platform/ui/widgets/WidgetIds.h"
#include "uifw/widgets/dialogs/VQDialogTexts.h"
#include "uifw/widgets/wait/VQWaitAnimation.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMovie>
#include <QTimer>

#include <chrono>
#include <optional>
#include <thread>

CDlgLongOpWait::CDlgLongOpWait(std::shared_future<void> done, UINT animationId, std::wstring caption, QWidget* parent)
    : CWorkerWaitDialog(kTemplateId, parent), m_done(std::move(done)), m_animationId(animationId), m_caption(std::move(caption)),
      m_animation(new QLabel(this)), m_captionLabel(new QLabel(this)), m_timer(new QTimer(this))
{
    setWindowTitle(QStringLiteral("Quillbrook"));
    QBUI::SetWidgetId(m_animation, static_cast<int>(kAnimationControl));
    QBUI::SetWidgetId(m_captionLabel, static_cast<int>(kCaptionControl));
    m_animation->setFixedSize(48, 48);
    m_animation->setAlignment(Qt::AlignCenter);
    m_captionLabel->setWordWrap(true);
    m_captionLabel->setMinimumWidth(260);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(m_animation);
    layout->addWidget(m_captionLabel, 1);
    m_timer->setInterval(kPollIntervalMs);
    connect(m_timer, &QTimer::timeout, this, &CDlgLongOpWait::OnTick);
}

bool CDlgLongOpWait::IsAnimating() const
{
    // m_movie is null before OnInitDialog has run and when the animation could not be loaded.
    return m_movie && m_movie->state() == QMovie::Running;
}

void CDlgLongOpWait::OnInitDialog()
{
    CWorkerWaitDialog::OnInitDialog(); // the caption text into its control
    LocalizeDialogControls(this);
    SetCaptionFromTemplate();
    m_movie = PlayWaitAnimation(m_animation, m_animationId);
    // The first look comes one interval later: a job that ends after 620 ms is noticed at the tick
    // near 1000 ms.
    m_timer->start();
}

bool CDlgLongOpWait::UpdateData(bool save)
{
    // Only fills the label; the dialog has no input, so saving has nothing to do and succeeds.
    if (!save)
        m_captionLabel->setText(QString::fromStdWString(m_caption));
    return true;
}

void CDlgLongOpWait::OnTick()
{
    // valid() goes first because waiting on an invalid future is undefined. The zero wait only
    // reads the state, so the GUI thread does not block.
    if (m_done.valid() && m_done.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
        m_timer->stop();
        done(0);
    }
}

HRESULT RunWithWaitDialog(const std::wstring& caption, std::function<HRESULT()> work, QWidget* parent)
{
    std::promise<void> finished;
    std::shared_future<void> done = finished.get_future().share();
    HRESULT result = E_FAIL;
    // The last error is kept per thread: a failure's description travels back with it.
    std::optional<CVQError> failure;
    // Declared after the locals it captures by reference: if the dialog throws, the jthread joins
    // before they are destroyed.
    std::jthread worker([&] {
        try {
            result = work();
            if (FAILED(result))
                failure = CVQErrorGlobal::Snapshot();
        } catch (const CVQError& e) {
            result = e.GetCode();
            failure = e;
        } catch (...) {
            // failure stays empty here, so the caller's last error is left as it was.
            result = E_FAIL;
        }
        // Must follow the writes above and be reached after an exception too, or the dialog would
        // never see the job end.
        finished.set_value();
    });
    CDlgLongOpWait dialog(done, CDlgLongOpWait::kAnimationId, caption, parent);
    dialog.exec();
    worker.join();
    if (failure)
        CVQErrorGlobal::Store(*failure);
    return result;
}
