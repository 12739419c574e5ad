#include "fulltext/parser/internal/CCLConstantScoreQueryImpl.h"

#include <cstdlib>
#include <cwchar>
#include <new>
#include <string>

namespace RKIdx {

TCHAR* CCLConstantScoreQueryImpl::toString(const TCHAR*) const
{
    std::wstring text = L"ConstantScore(" + m_description + L")";
    if (getBoost() != 1.0f) {
        wchar_t boost[32];
        std::swprintf(boost, sizeof boost / sizeof boost[0], L"^%.1f", static_cast<double>(getBoost()));
        text += boost;
    }
    auto* result = static_cast<TCHAR*>(std::malloc((text.size() + 1) * sizeof(TCHAR)));
    if (!result)
        throw std::bad_alloc();
    std::wmemcpy(result, text.c_str(), text.size() + 1);
    return result;
}

lucene::search::Query* CCLConstantScoreQueryImpl::clone() const
{
    return _CLNEW CCLConstantScoreQueryImpl(*this);
}

} // namespace RKIdx
