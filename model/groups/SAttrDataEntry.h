#pragma once
// Where one attribute's raw bytes sit inside a block group's stored data.

#include <cstdint>

struct SAttrDataEntry {
    std::int32_t offset = -1; // -1: the attribute is absent (null or never set)
    std::uint32_t size = 0;   // 0 when absent

    bool IsPresent() const { return offset != -1; }
    friend bool operator==(const SAttrDataEntry&, const SAttrDataEntry&) = default;
};
