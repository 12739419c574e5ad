#pragma once
// The search built from the search-form view: one condition per filled field, combined by
// the field-search kind (0 all, else any); the terms inside a field by the term-search kind,
// but the name field and the categories, whose terms any may match.

#include "app/shell/search/CVQUICmdSearchBase.h"

namespace QBUI {

class CVQUICmdSearchForm : public CVQUICmdSearchBase {
public:
    static constexpr int kFormViewId = 909;

    using CVQUICmdSearchBase::CVQUICmdSearchBase;

    static RKGenSearch::CQueryPtr BuildQuery(const SSearchFormFields& fields, DWORD fieldKind, DWORD termKind);
    // The form is the view with id 909; without it (or its form) nothing is searched.
    HRESULT Run(DWORD fieldKind, DWORD termKind);
};

} // namespace QBUI
