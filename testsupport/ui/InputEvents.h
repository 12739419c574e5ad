#pragma once

// Keys and mouse buttons sent straight to a widget, as a user's input reaches it (tests of
// item views send mouse input to the view's viewport).

#include <QEvent>
#include <QPoint>

class QWidget;

namespace qbtest {

// A press and a release of the key.
void SendKey(QWidget* target, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// A press of the key alone: for a window the press may close, which the release would then
// reach after it is gone.
void PressKey(QWidget* target, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// A press, release or move of the left button at a point of the target.
void SendMouse(QWidget* target, QEvent::Type type, QPoint at);
// A press and a release of the left button.
void Click(QWidget* target, QPoint at);

} // namespace qbtest
