#include "uifw/routing/VQHandlerGuard.h"

#include "core/errors/CVQInstalledObject.h"
#include "core/errors/VQError.h"
#include "core/log/CRKLog.h"
#include "platform/win/StrConv.h"

#include <memory>
#include <optional>

namespace {

CVQInstalledObject<HandlerFailureDisplay>& InstalledDisplay()
{
    static CVQInstalledObject<HandlerFailureDisplay> display;
    return display;
}

// Runs fn; on a failure logs it and answers the text the user is shown (empty: none of
// its own).
std::optional<std::wstring> RunLogged(const wchar_t* what, const std::function<void()>& fn)
{
    try {
        fn();
        return std::nullopt;
    } catch (const CVQError& e) {
        CRKLog::Instance().LogVQError(what, e);
        return e.GetDescription();
    } catch (const std::exception& e) {
        CRKLog::Instance().LogFormat(RKLOG_LEVEL_ERROR, L"Exception left %s: %s", what,
                                     qbwin::Utf8ToWide(e.what()).c_str());
    } catch (...) {
        CRKLog::Instance().LogGPF(what);
    }
    return std::wstring();
}

} // namespace

bool RunHandlerGuarded(const wchar_t* what, const std::function<void()>& fn)
{
    return !RunLogged(what, fn).has_value();
}

bool RunUserActionGuarded(const wchar_t* what, const std::function<void()>& fn)
{
    const std::optional<std::wstring> failure = RunLogged(what, fn);
    if (!failure)
        return true;
    if (const std::shared_ptr<HandlerFailureDisplay> display = InstalledDisplay().Get(); display && *display) {
        // The display shows a box: whatever fails while it is up is logged, never thrown here.
        RunHandlerGuarded(what, [&] { (*display)(*failure); });
    }
    return false;
}

HandlerFailureDisplay SetHandlerFailureDisplay(HandlerFailureDisplay display)
{
    const std::shared_ptr<HandlerFailureDisplay> old =
        InstalledDisplay().Set(display ? std::make_shared<HandlerFailureDisplay>(std::move(display)) : nullptr);
    return old ? *old : HandlerFailureDisplay();
}
