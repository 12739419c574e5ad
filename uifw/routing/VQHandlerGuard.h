#pragma once
// The boundary of a window handler: no exception leaves it. CVQError, any other
// std::exception and anything else are written to the application log under the handler's
// name. A handler that runs what the user asked for (a command, a rename, a drop, an edit)
// also shows its failure where the user acted, through the installed failure display.

#include <functional>
#include <string>

// True when fn returned normally; false when it threw (and the exception was logged under
// the name what).
bool RunHandlerGuarded(const wchar_t* what, const std::function<void()>& fn);

// RunHandlerGuarded for the user's own action: a failure is logged and then shown, a
// CVQError with its description, anything else (or a CVQError without one) with an empty
// text, for which the display shows its generic text.
bool RunUserActionGuarded(const wchar_t* what, const std::function<void()>& fn);

// Shows the text of a failed user action to the user; called on the thread of the handler.
using HandlerFailureDisplay = std::function<void(const std::wstring& text)>;
// Puts the display in place (the window half's error box, uifw/widgets/errorboxes); without
// one a failed action is only logged. Returns the display it replaces.
HandlerFailureDisplay SetHandlerFailureDisplay(HandlerFailureDisplay display);
