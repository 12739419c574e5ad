#pragma once
// The theme a window takes from the running program: the UI engine's current one.

#include <functional>
#include <memory>

class CVQUIEngine;

namespace QBUI {

class CAppThemeInfoBase;

// A getter of the engine's current theme, to be asked each time a window needs it (the engine
// replaces its theme when the skin changes). It holds the engine weakly: null once the engine
// is gone, or with no engine.
std::function<CAppThemeInfoBase*()> MakeEngineThemeGetter(const std::shared_ptr<CVQUIEngine>& engine);

} // namespace QBUI
