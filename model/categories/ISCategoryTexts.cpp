/*
 * Both functions run through the collection's own enumeration from Reset to its end, gather what
 * they need in a local container and join it into one text.
 */
#include "model/categories/ISCategoryTexts.h"

#include "core/text/VQStrHelpers.h"

#include <algorithm>
#include <set>
#include <vector>

std::wstring GetCtgNamesText(CVQSPCollI<CVQISCategoryPtr>& categories)
{
    std::vector<std::wstring> names;
    names.reserve(categories.GetCount());
    categories.Reset();
    CVQISCategoryPtr category;
    while (categories.Next(category))
        if (category)
            names.push_back(category->GetText());
    std::sort(names.begin(), names.end(), CStringLessNoCase());
    std::wstring text;
    for (const std::wstring& name : names) {
        // The address test is for an empty first name: "" and "Art" must give "; Art", though the
        // text is still empty when "Art" comes.
        if (!text.empty() || &name != &names.front())
            text += L"; ";
        text += name;
    }
    return text;
}

std::wstring GetCtgIDsText(CVQSPCollI<CVQISCategoryPtr>& categories)
{
    // As unsigned values, negative ids come after the positive ones.
    std::set<ULONGLONG> ids;
    categories.Reset();
    CVQISCategoryPtr category;
    while (categories.Next(category))
        if (category)
            ids.insert(static_cast<ULONGLONG>(category->GetID()));
    std::wstring text;
    for (ULONGLONG id : ids) {
        if (!text.empty())
            text += L' ';
        text += std::to_wstring(id);
    }
    return text;
}
