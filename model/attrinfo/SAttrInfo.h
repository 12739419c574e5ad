#pragma once
// The description of one attribute as the registry, the attribute groups and the item
// hand it out. The texts point into their owner (a registry entry or a group's
// description) and stay valid while it lives.

#include <cstdint>

struct SAttrInfo {
    const wchar_t* pszKey = nullptr;
    std::uint32_t dwType = 0;
    const wchar_t* pszDisplayName = nullptr;
    const wchar_t* pszDescription = nullptr;
    // 0 from the registry; a group fills in its provider's flags for the attribute.
    std::uint32_t dwFlags = 0;
};
