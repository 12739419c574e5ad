#pragma once

// The GUI thread is the thread of the application object: the only one that may touch
// widgets. Work that another thread needs done on widgets is run there while that thread
// waits.

#include <functional>

namespace QBUI {

// False when there is no application object, or on any other thread.
bool IsGuiThread();

// Runs fn on the GUI thread and waits until it has run: at once when called there. An
// exception that fn throws is carried back and thrown again on the calling thread. False
// when fn could not run (no application object, or it was destroyed before fn's turn came):
// the caller then has no answer and must say so, never make one up.
bool RunOnGuiThread(const std::function<void()>& fn);

// Queues fn for the GUI thread and returns at once (on the GUI thread too). False when
// there is no GUI thread to run it.
bool PostToGuiThread(std::function<void()> fn);

} // namespace QBUI
