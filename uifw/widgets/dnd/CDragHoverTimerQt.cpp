#include "uifw/widgets/dnd/CDragHoverTimerQt.h"

#include "uifw/routing/VQHandlerGuard.h"

namespace QBUI {

CDragHoverTimerQt::CDragHoverTimerQt()
{
    m_timer.setSingleShot(true);
    QObject::connect(&m_timer, &QTimer::timeout, [this] {
        // The callback may restart or stop the timer: run a copy.
        const auto callback = m_onTimeout;
        if (callback)
            RunHandlerGuarded(L"hover timer", callback);
    });
}

void CDragHoverTimerQt::Start(unsigned ms, std::function<void()> onTimeout)
{
    m_onTimeout = std::move(onTimeout);
    m_timer.start(static_cast<int>(ms));
}

void CDragHoverTimerQt::Stop()
{
    m_timer.stop();
}

} // namespace QBUI
