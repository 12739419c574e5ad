/*
 * Polls every 10 ms for a visible modal widget and hands it to the action. The timer also fires in
 * the nested loop of a dialog's exec(), while the code that opened it is blocked.
 */
#include "testsupport/ui/ModalDriver.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

namespace qbtest {

ModalDriver::ModalDriver(std::function<void(QWidget*)> action) : m_action(std::move(action)), m_timer(new QTimer(this))
{
    m_timer->setInterval(10);
    connect(m_timer, &QTimer::timeout, this, &ModalDriver::Poll);
    m_timer->start();
}

ModalDriver::~ModalDriver() = default;

void ModalDriver::Poll()
{
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible())
        return;
    // Stopped first, because the action may run an event loop in which another tick would call it
    // again.
    m_timer->stop();
    m_acted = true;
    m_action(modal);
}

} // namespace qbtest
