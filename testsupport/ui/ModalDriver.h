#pragma once

// Answers a modal dialog that code under test shows: the action runs on the GUI thread
// once a modal widget is up (the first one that appears after the driver was made), as a
// user would act on it. Pending until then; the driver stops looking when it goes.

#include <QObject>

#include <functional>

class QTimer;
class QWidget;

namespace qbtest {

class ModalDriver : public QObject {
public:
    // action gets the modal widget; it runs once.
    explicit ModalDriver(std::function<void(QWidget*)> action);
    ~ModalDriver() override;

    bool Acted() const { return m_acted; }

private:
    void Poll();

    std::function<void(QWidget*)> m_action;
    QTimer* m_timer;
    bool m_acted = false;
};

} // namespace qbtest
