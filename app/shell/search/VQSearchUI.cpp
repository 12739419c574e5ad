/*
 * Asks a view for the results or form interface by its id, with signatures that fit resultsOf and
 * formOf of SSearchUIEnv.
 */
#include "app/shell/search/VQSearchUI.h"

namespace QBUI {

CSearchResultsViewPtr QuerySearchResultsView(const RKUIMFC::CAppViewPtr& view)
{
    return VQQueryInterface<CSearchResultsViewI>(view, CSearchResultsViewI::GetIID());
}

CSearchFormViewPtr QuerySearchFormView(const RKUIMFC::CAppViewPtr& view)
{
    return VQQueryInterface<CSearchFormViewI>(view, CSearchFormViewI::GetIID());
}

} // namespace QBUI
