#include "model/icons/CVQIconThemeI.h"

#include "model/icons/CVQIconThemeSystemImpl.h"

#include <mutex>
#include <utility>

namespace {

struct SThemeHolder {
    std::mutex mutex;
    CVQIconThemePtr installed;
    CVQIconThemePtr system;
};

SThemeHolder& Holder()
{
    static SThemeHolder holder;
    return holder;
}

} // namespace

CVQIconThemePtr GetIconTheme()
{
    SThemeHolder& holder = Holder();
    std::lock_guard lock(holder.mutex);
    if (holder.installed)
        return holder.installed;
    if (!holder.system)
        holder.system = std::make_shared<CVQIconThemeSystemImpl>();
    return holder.system;
}

void SetIconTheme(CVQIconThemePtr theme)
{
    SThemeHolder& holder = Holder();
    std::lock_guard lock(holder.mutex);
    holder.installed = std::move(theme);
}
