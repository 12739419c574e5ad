#pragma once
// What a property grid window tells its owner, synchronously, as a window message: the code
// in wparam, the grid item (a CPropGridItem*, valid during the call) in lparam. The owner's
// controller sees it before the owner.

#include "platform/win/WinTypes.h"

namespace QBUI {

inline constexpr UINT kMsgPropGridNotify = 0x2ADF;
inline constexpr UINT kPropGridValueChanged = 3;
inline constexpr UINT kPropGridRightClick = 9;

} // namespace QBUI
