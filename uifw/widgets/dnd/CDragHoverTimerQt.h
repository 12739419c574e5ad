#pragma once
// The hover timer of the dragging expander on a single-shot QTimer.

#include "uifw/dnd/CDragHoverTimerI.h"

#include <QTimer>

namespace QBUI {

class CDragHoverTimerQt : public RKUIMFC::CDragHoverTimerI {
public:
    CDragHoverTimerQt();
    void Start(unsigned ms, std::function<void()> onTimeout) override;
    void Stop() override;
    bool IsRunning() const override { return m_timer.isActive(); }

private:
    QTimer m_timer;
    std::function<void()> m_onTimeout;
};

} // namespace QBUI
