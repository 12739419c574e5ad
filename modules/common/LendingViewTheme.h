#pragma once
// The theme the lending views give their lists' headers: the running program's current one.

#include <functional>

namespace QBUI {

class CAppThemeInfoBase;

// Asked when a view's window is made; null (no theme) is allowed.
using LendingThemeFn = std::function<CAppThemeInfoBase*()>;

// The UI engine's current theme; null without an application or engine.
CAppThemeInfoBase* GetProgramLendingTheme();

} // namespace QBUI
