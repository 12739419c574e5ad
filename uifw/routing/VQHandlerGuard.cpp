#include "uifw/routing/VQHandlerGuard.h"

#include "core/errors/VQError.h"
#include "core/log/CRKLog.h"
#include "platform/win/StrConv.h"

bool RunHandlerGuarded(const wchar_t* what, const std::function<void()>& fn)
{
    try {
        fn();
        return true;
    } catch (const CVQError& e) {
        CRKLog::Instance().LogVQError(what, e);
    } catch (const std::exception& e) {
        CRKLog::Instance().LogFormat(RKLOG_LEVEL_ERROR, L"Exception left %s: %s", what,
                                     qbwin::Utf8ToWide(e.what()).c_str());
    } catch (...) {
        CRKLog::Instance().LogGPF(what);
    }
    return false;
}
