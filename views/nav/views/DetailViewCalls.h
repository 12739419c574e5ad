#pragma once
// The handlers a detail view gives its window: each calls one of the view's operations while
// the view lives (the window may outlive it) and does nothing afterwards.

#include "views/list/base/CVQAppViewBaseImpl.h"

#include <functional>
#include <memory>

namespace QBUI {

template <class View, class Result, class... Args>
std::function<Result(Args...)> ViewCall(const std::weak_ptr<CVQAppViewBaseImpl>& weak, Result (View::*operation)(Args...))
{
    return [weak, operation](Args... args) -> Result {
        if (const auto view = std::static_pointer_cast<View>(weak.lock()))
            return (view.get()->*operation)(args...);
        return Result();
    };
}

template <class View, class Result, class... Args>
std::function<Result(Args...)> ViewCall(const std::weak_ptr<CVQAppViewBaseImpl>& weak,
                                        Result (View::*operation)(Args...) const)
{
    return [weak, operation](Args... args) -> Result {
        if (const auto view = std::static_pointer_cast<View>(weak.lock()))
            return (view.get()->*operation)(args...);
        return Result();
    };
}

} // namespace QBUI
