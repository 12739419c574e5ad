/*
 * Replaces a category name in a query term by the decimal id that the index holds, walking the
 * supplied categories up to the first match.
 */
#include "fulltext/items/CVQQueryTermModifierQBImpl.h"

#include "core/text/VQStrHelpers.h"
#include "fulltext/search/CCLSearchResFieldsConvISImpl.h"

CVQQueryTermModifierQBImpl::CVQQueryTermModifierQBImpl(CategoryWalk walk) : m_walk(std::move(walk)) {}

bool CVQQueryTermModifierQBImpl::ModifyTerm(const std::wstring& field, const std::wstring& text, std::wstring& output)
{
    if (field != RKIdx::kFieldCategories)
        return false;
    std::size_t first = 0;
    std::size_t last = text.size();
    while (first < last && text[first] == L'"')
        ++first;
    while (last > first && text[last - 1] == L'"')
        --last;
    const std::wstring name = text.substr(first, last - first);
    // Cleared first, so an unknown name, or no walk function at all, gives true with an empty
    // output.
    output.clear();
    if (m_walk) {
        m_walk([&](std::uint64_t id, const std::wstring& categoryName) {
            if (CompareNoCase(categoryName, name) != 0)
                return true;
            // The same decimal form in which MakeCategoriesText writes ids.
            output = std::to_wstring(id);
            return false;
        });
    }
    return true;
}
