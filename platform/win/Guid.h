#pragma once
// GUID in the Windows byte layout, with the 38-character brace text
// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}".

#include "platform/win/WinTypes.h"

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

struct GUID {
    DWORD Data1 = 0;
    WORD Data2 = 0;
    WORD Data3 = 0;
    BYTE Data4[8] = {0, 0, 0, 0, 0, 0, 0, 0};

    friend bool operator==(const GUID& a, const GUID& b);
    friend bool operator<(const GUID& a, const GUID& b);
};
using IID = GUID;
using CLSID = GUID;

inline constexpr GUID GUID_NULL{};

namespace qbwin {

// Upper-case brace text, as the system writes it.
std::wstring GuidToString(const GUID& g);
// Accepts the 38-character brace text (hex digits of either case); nothing else.
std::optional<GUID> GuidFromString(std::wstring_view text);
// A random (version 4) GUID.
GUID CreateGuid();

// The 16 bytes as they lie in memory on Windows (Data1..3 little-endian).
std::array<BYTE, 16> GuidToBytes(const GUID& g);
GUID GuidFromBytes(const BYTE* bytes16);

// Literal helper: MakeGuid(0x34E57C71, 0xF7C9, 0x4DEC, {0x96,0x5C,...}).
constexpr GUID MakeGuid(DWORD d1, WORD d2, WORD d3, std::array<BYTE, 8> d4)
{
    GUID g{};
    g.Data1 = d1;
    g.Data2 = d2;
    g.Data3 = d3;
    for (std::size_t i = 0; i < 8; ++i)
        g.Data4[i] = d4[i];
    return g;
}

struct GuidHash {
    std::size_t operator()(const GUID& g) const noexcept;
};

} // namespace qbwin
