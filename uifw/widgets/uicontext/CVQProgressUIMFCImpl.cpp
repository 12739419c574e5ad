#include "uifw/widgets/uicontext/CVQProgressUIMFCImpl.h"

#include "core/errors/VQError.h"
#include "core/uicontext/CVQProgressIndI.h"
#include "platform/ui/executor/GuiThread.h"

#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QTimer>

#include <chrono>
#include <mutex>
#include <string>

namespace RKUIMFC {

namespace {

// A progress bar repaints as soon as its value changes; a person sees no more than this.
constexpr std::chrono::milliseconds kRedrawInterval{33};

} // namespace

struct CVQProgressUIMFCImpl::SState : std::enable_shared_from_this<SState> {
    QPointer<QProgressBar> bar;
    QPointer<QLabel> caption;
    bool hasCaption = false;

    std::mutex mutex;
    // The newest values, waiting for the GUI thread.
    bool rangeChanged = false;
    LONG lower = 0;
    LONG upper = 0;
    LONG pos = 0;
    std::wstring text;
    bool updateQueued = false;

    // GUI thread: when the widgets last changed, and whether a later change is due.
    std::chrono::steady_clock::time_point lastApplied;
    bool redrawDue = false;

    // GUI thread. Shows the newest values now when at once is asked or enough time has
    // passed since the last redraw; otherwise they wait (as they are, or as later updates
    // make them) for one timer at the end of the interval.
    void Deliver(bool atOnce)
    {
        const auto now = std::chrono::steady_clock::now();
        if (!atOnce && now - lastApplied < kRedrawInterval) {
            if (!redrawDue && bar) {
                redrawDue = true;
                const auto wait = std::chrono::ceil<std::chrono::milliseconds>(kRedrawInterval - (now - lastApplied));
                QTimer::singleShot(wait, bar.data(), [self = shared_from_this()] {
                    self->redrawDue = false;
                    self->Deliver(true);
                });
            }
            return;
        }
        lastApplied = now;
        Apply();
    }

    // GUI thread.
    void Apply()
    {
        bool rangeNow = false;
        LONG low = 0, high = 0, position = 0;
        std::wstring caption_text;
        {
            std::lock_guard lock(mutex);
            rangeNow = rangeChanged;
            rangeChanged = false;
            updateQueued = false;
            low = lower;
            high = upper;
            position = pos;
            caption_text = text;
        }
        if (bar) {
            if (rangeNow)
                bar->setRange(low, high);
            bar->setValue(position);
        }
        if (hasCaption && caption)
            caption->setText(QString::fromStdWString(caption_text));
    }
};

CVQProgressUIMFCImpl::CVQProgressUIMFCImpl(QProgressBar* progressBar, QLabel* caption)
    : m_state(std::make_shared<SState>())
{
    VQVerifyNotNull(progressBar);
    m_state->bar = progressBar;
    m_state->caption = caption;
    m_state->hasCaption = caption != nullptr;
}

CVQProgressUIMFCImpl::~CVQProgressUIMFCImpl() = default;

void CVQProgressUIMFCImpl::Publish(bool withRange, const std::shared_ptr<CVQProgressIndI>& indicator)
{
    VQVerifyNotNull(indicator);
    LONG lower = 0, upper = 0;
    if (withRange)
        indicator->GetRange(lower, upper);
    const LONG pos = indicator->GetPos();
    std::wstring text;
    if (m_state->hasCaption)
        text = indicator->GetText();

    bool queueNow = false;
    {
        std::lock_guard lock(m_state->mutex);
        if (withRange) {
            m_state->rangeChanged = true;
            m_state->lower = lower;
            m_state->upper = upper;
        }
        m_state->pos = pos;
        m_state->text = text;
        queueNow = !m_state->updateQueued;
        m_state->updateQueued = true;
    }
    if (QBUI::IsGuiThread()) {
        // A new range starts a new stage and shows at once; positions wait for the redraw.
        m_state->Deliver(withRange);
        return;
    }
    if (!queueNow)
        return;
    // The state outlives this listener while an update waits; the bar is looked at only on
    // the GUI thread, where a bar that is gone is seen as gone.
    if (!QBUI::PostToGuiThread([state = m_state] { state->Deliver(false); })) {
        std::lock_guard lock(m_state->mutex);
        m_state->updateQueued = false;
    }
}

void CVQProgressUIMFCImpl::OnStart(const std::shared_ptr<CVQProgressIndI>& indicator)
{
    Publish(true, indicator);
}

void CVQProgressUIMFCImpl::OnPosChanged(const std::shared_ptr<CVQProgressIndI>& indicator)
{
    Publish(false, indicator);
}

} // namespace RKUIMFC
