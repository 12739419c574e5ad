#pragma once
// The value of a property: exactly one of a 32-bit signed integer, a boolean or a wide
// string. The kinds never convert into one another; a default value holds the integer 0.

#include "platform/win/WinTypes.h"

#include <string>
#include <variant>

using PropValue = std::variant<LONG, bool, std::wstring>;

// Property ids are 32-bit.
using PropID = DWORD;
