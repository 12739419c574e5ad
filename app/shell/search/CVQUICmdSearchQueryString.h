#pragma once
// The quick search by a query text in the search syntax, its unfielded terms looked up in
// the item names. Category names in the text become the catalogue's category ids.

#include "app/shell/search/CVQUICmdSearchBase.h"

namespace QBUI {

class CVQUICmdSearchQueryString : public CVQUICmdSearchBase {
public:
    using CVQUICmdSearchBase::CVQUICmdSearchBase;

    static RKGenSearch::CQueryPtr BuildQuery(const std::wstring& text);
    HRESULT Run(const std::wstring& text);

protected:
    RKIdx::CQueryTermModifierPtr GetTermModifier(const CVQCatalog& catalog) const override;
};

} // namespace QBUI
