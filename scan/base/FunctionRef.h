#pragma once
// A reference to a callable that the receiving function calls before it returns. Unlike
// std::function it never allocates: a lambda capturing more than two references would
// cost an allocation in std::function, and the scan runs these helpers several times per
// item. Never keep one beyond the call it was passed to.

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace VQScan {

template <typename Signature>
class FunctionRef;

template <typename R, typename... Args>
class FunctionRef<R(Args...)> {
public:
    template <typename F, typename = std::enable_if_t<!std::is_same_v<std::decay_t<F>, FunctionRef> &&
                                                      std::is_invocable_r_v<R, F&, Args...>>>
    FunctionRef(F&& callable) noexcept // NOLINT(google-explicit-constructor): stands for the callable
        : m_object(const_cast<void*>(static_cast<const void*>(std::addressof(callable))))
        , m_call([](void* object, Args... args) -> R {
            return std::invoke(*static_cast<std::remove_reference_t<F>*>(object), std::forward<Args>(args)...);
        })
    {
    }

    R operator()(Args... args) const { return m_call(m_object, std::forward<Args>(args)...); }

private:
    void* m_object;
    R (*m_call)(void*, Args...);
};

} // namespace VQScan
