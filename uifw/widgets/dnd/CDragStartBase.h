#pragma once
// What the drag starters of trees and lists share: the view's begin-drag gesture (the left
// button pressed on an item and moved by the start distance) asks the support whether a
// drag may start at the cursor and starts it with mode 1; keys pressed in the view go to
// the support (Escape there cancels a running drag). The view keeps all its events.

#include "uifw/dnd/CDragFeatureSupportI.h"

#include <QObject>
#include <QPoint>
#include <QPointer>

#include <memory>

class QAbstractItemView;

namespace RKUIMFC {

class CDragStartBase : public QObject {
    Q_OBJECT
public:
    CDragStartBase() = default;
    ~CDragStartBase() override;

protected:
    void HookView(QAbstractItemView* view, std::shared_ptr<CDragFeatureSupportI> support);
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Unhook();

    // The view and its viewport are watched as plain objects: while the view is being
    // destroyed its viewport still gets events, and the view is no item view any more.
    QPointer<QObject> m_view;
    QPointer<QObject> m_viewport;
    // Valid while m_view is set (outside the view's destruction).
    QAbstractItemView* m_itemView = nullptr;
    std::shared_ptr<CDragFeatureSupportI> m_support;
    QPoint m_pressed;
    bool m_armed = false;
};

} // namespace RKUIMFC
