/*
 * Makes a folder list with the environment asked for at the time of the call. The outputs are
 * assigned only after both view and window exist, so an exception leaves them untouched.
 */
#include "views/list/lists/CAppViewFactoryCatListImpl.h"

#include "app/shell/views/VQAppViewFactories.h"
#include "views/list/lists/CAppViewCatListImpl.h"

namespace QBUI {

void CAppViewFactoryCatListImpl::CreateView(CHostWndI* parent, int viewId, RKUIMFC::CAppViewPtr& view,
                                            std::shared_ptr<CHostWndI>& window)
{
    auto created = std::make_shared<CAppViewCatListImpl>(viewId, m_env());
    std::shared_ptr<CHostWndI> wnd = created->CreateWnd(parent, kCatListControlId);
    view = std::move(created);
    window = std::move(wnd);
}

} // namespace QBUI
