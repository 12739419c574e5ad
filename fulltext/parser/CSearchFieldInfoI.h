#pragma once
// What the query parser asks about fields: aliases typed by the user and prefix fields.

#include <string>

namespace RKIdx {

class CSearchFieldInfoI {
public:
    virtual ~CSearchFieldInfoI() = default;
    // The index field named by alias (case-insensitive); false when none.
    virtual bool ResolveFieldAlias(const std::wstring& alias, std::wstring& field) = 0;
    // Terms searched in this field match as prefixes.
    virtual bool IsPrefixField(const std::wstring& field) = 0;
};

} // namespace RKIdx
