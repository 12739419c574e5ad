#pragma once
// One display field: its number, column title and description, the generator of its text
// and value, and the comparer that orders items on it.

#include "model/sorting/CVQISFieldCompareI.h"
#include "model/displayfields/CVQISFieldTextGenI.h"

#include <cstdint>
#include <string>

struct SVQISPropDispInfo {
    std::int32_t id = 0;
    std::wstring title;
    std::wstring description;
    CVQISFieldTextGenPtr textGen;
    CVQISFieldComparePtr comparer;
};
