#pragma once
// Runs a message handler or a GUI task so that no exception leaves it: CVQError, any other
// std::exception and anything else are written to the application log instead.

#include <functional>

// True when fn returned normally; false when it threw (and the exception was logged under
// the name what).
bool RunHandlerGuarded(const wchar_t* what, const std::function<void()>& fn);
