#pragma once
// One report template as the template list shows it: seven texts.

#include <array>
#include <cstddef>
#include <string>

struct SReportTemplateInfo {
    enum EField : std::size_t {
        kTitle = 0,       // the template's title, else its file name without extension
        kDescription = 1,
        kAuthor = 2,
        kVersion = 3,     // "major.minor"
        kFileName = 4,
        kFolder = 5,      // the sub-folder below the templates folder, empty for the folder itself
        kPreferredGroup = 6, // the variable "QB_PreferredItemsGroup", empty without it
        kFieldCount = 7,
    };

    std::array<std::wstring, kFieldCount> fields;

    const std::wstring& operator[](EField field) const { return fields[field]; }
    std::wstring& operator[](EField field) { return fields[field]; }
};

// The template variable that names the item group a template is meant for.
inline constexpr const wchar_t* kPreferredItemsGroupVariable = L"QB_PreferredItemsGroup";
