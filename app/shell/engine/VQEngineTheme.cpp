/*
 * Each call locks the engine only while it reads the theme, so callers should not keep the pointer
 * past the next ApplyTheme.
 */
#include "app/shell/engine/VQEngineTheme.h"

#include "app/shell/engine/CVQUIEngine.h"

namespace QBUI {

std::function<CAppThemeInfoBase*()> MakeEngineThemeGetter(const std::shared_ptr<CVQUIEngine>& engine)
{
    return [weak = std::weak_ptr<CVQUIEngine>(engine)]() -> CAppThemeInfoBase* {
        const std::shared_ptr<CVQUIEngine> live = weak.lock();
        return live ? live->GetTheme() : nullptr;
    };
}

} // namespace QBUI
