#pragma once
// The key of a versioned pool: name (case-sensitive, ordinal), then version ascending.

#include "platform/win/WinTypes.h"

#include <string>
#include <tuple>

struct SCoreObjectKey {
    std::wstring name;
    WORD version = 0;

    bool operator<(const SCoreObjectKey& other) const
    {
        return std::tie(name, version) < std::tie(other.name, other.version);
    }
};
