#pragma once
// One row of an item's property text: the attribute's display name and its value text.

#include <string>
#include <vector>

struct SISPropString {
    std::wstring name;
    std::wstring value;
};

using SISPropStringArray = std::vector<SISPropString>;
