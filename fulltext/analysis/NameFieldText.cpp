#include "fulltext/analysis/NameFieldText.h"

namespace RKIdx {

bool IsNameField(const std::wstring& field)
{
    return field == L"SDAAls";
}

std::wstring BreakNameText(std::wstring text)
{
    for (wchar_t& c : text) {
        if (c == L'.' || c == L'_' || c == L'-')
            c = L' ';
    }
    return text;
}

} // namespace RKIdx
