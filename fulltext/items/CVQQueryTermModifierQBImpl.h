#pragma once
// Rewrites terms of the category field: a category name typed by the user becomes the id
// under which items are indexed. The categories come from the catalogue's categories
// module, walked in its tree order; the first whose name matches (case-insensitively) wins.

#include "fulltext/parser/CQueryTermModifierI.h"

#include <cstdint>
#include <functional>
#include <string>

class CVQQueryTermModifierQBImpl : public RKIdx::CQueryTermModifierI {
public:
    // Calls visit(id, name) for each category in tree order until visit answers false.
    using CategoryWalk = std::function<void(const std::function<bool(std::uint64_t, const std::wstring&)>& visit)>;

    explicit CVQQueryTermModifierQBImpl(CategoryWalk walk);

    // Fields other than "IS_CTG": false. Else true, with the id of the first category of
    // that name (double quotes around the text ignored), or an empty output when none.
    bool ModifyTerm(const std::wstring& field, const std::wstring& text, std::wstring& output) override;

private:
    CategoryWalk m_walk;
};
