#pragma once
// The one-shot timer that opens a tree node hovered during a drag; tests give their own.

#include <functional>
#include <memory>

namespace RKUIMFC {

class CDragHoverTimerI {
public:
    virtual ~CDragHoverTimerI() = default;
    // (Re)starts the timer: onTimeout runs once after ms milliseconds unless Stop comes first.
    virtual void Start(unsigned ms, std::function<void()> onTimeout) = 0;
    virtual void Stop() = 0;
    virtual bool IsRunning() const = 0;
};

using CDragHoverTimerPtr = std::unique_ptr<CDragHoverTimerI>;

} // namespace RKUIMFC
