#pragma once
// The tagged value into which an attribute is turned for the comparisons of display
// fields. The alternatives keep their indexes, which callers switch on.

#include <cstdint>
#include <string>
#include <variant>

enum ERKAttrVariantIndex : std::size_t {
    RKAV_UINT64 = 0,
    RKAV_UINT8 = 1,
    RKAV_UINT16 = 2,
    RKAV_UINT32 = 3,
    RKAV_DOUBLE = 4,
    RKAV_TIME = 5,  // seconds since 1970-01-01 UTC
    RKAV_TEXT = 6,
    RKAV_FLAG = 7,  // one byte
    RKAV_NULL = 8,
};

using RKAttrVariant = std::variant<std::uint64_t, std::uint8_t, std::uint16_t, std::uint32_t, double,
                                   std::int64_t, std::wstring, bool, std::monostate>;

static_assert(std::is_same_v<std::variant_alternative_t<RKAV_TIME, RKAttrVariant>, std::int64_t>);
static_assert(std::is_same_v<std::variant_alternative_t<RKAV_NULL, RKAttrVariant>, std::monostate>);
