#pragma once
// The quick search by terms: the typed text looked up in the fields of a list (the search
// model's term properties), the terms combined by the term-search kind (0 all, else any).
// Category names in the text become the catalogue's category ids.

#include "app/shell/search/CVQUICmdSearchBase.h"

namespace QBUI {

class CVQUICmdSearchTerms : public CVQUICmdSearchBase {
public:
    using CVQUICmdSearchBase::CVQUICmdSearchBase;

    // The query of a terms search (the limit not yet applied).
    static RKGenSearch::CQueryPtr BuildQuery(const std::wstring& text, const std::wstring& fields, DWORD termKind);
    // fields: attribute names separated by ",". S_OK or the failure's code.
    HRESULT Run(const std::wstring& text, const std::wstring& fields, DWORD termKind);

protected:
    RKIdx::CQueryTermModifierPtr GetTermModifier(const CVQCatalog& catalog) const override;
};

} // namespace QBUI
