#pragma once
// Rewrites a query term before it is searched (a category name becomes a category id).

#include <memory>
#include <string>

namespace RKIdx {

class CQueryTermModifierI {
public:
    virtual ~CQueryTermModifierI() = default;
    // True when the term was rewritten; output then replaces it.
    virtual bool ModifyTerm(const std::wstring& field, const std::wstring& text, std::wstring& output) = 0;
};

using CQueryTermModifierPtr = std::shared_ptr<CQueryTermModifierI>;

} // namespace RKIdx
