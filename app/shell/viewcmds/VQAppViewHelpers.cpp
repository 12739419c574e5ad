#include "app/shell/viewcmds/VQAppViewHelpers.h"

#include "app/models/CVQAppModelCatalogImpl.h"
#include "app/models/VQAppModels.h"
#include "app/views/CVQAppViewI.h"
#include "core/errors/VQError.h"
#include "uifw/views/CAppViewContainerI.h"
#include "uifw/views/CAppViewManager.h"

namespace QBUI {

RKUIMFC::CAppViewPtr FindAppViewByKind(const RKUIMFC::CAppViewManager& manager, int kind)
{
    std::size_t position = 0;
    if (!manager.FindFirstOfKind(kind, position))
        return nullptr;
    return manager.GetViewAt(position);
}

void ActivateAppView(RKUIMFC::CAppViewManager& manager, const RKUIMFC::CAppViewPtr& view, bool focus)
{
    VQVerifyNotNull(view.get());
    manager.SetActiveView(view);
    manager.ActivateView(view->GetId());
    if (!focus)
        return;
    if (CHostWndI* window = view->GetWnd())
        window->SetFocus();
}

RKUIMFC::CAppViewPtr CreateAppView(RKUIMFC::CAppViewManager& manager, int kind, int viewId)
{
    RKUIMFC::CAppViewPtr view;
    VQVerify(manager.OpenView(kind, RKUIMFC::kViewStateTabbed, viewId, &view));
    VQVerifyNotNull(view.get());
    // A view of the open catalogue shows nothing until it is bound to it.
    if (CVQAppViewPtr appView = QueryVQAppViewI(view)) {
        auto catalogModel = FindAppModel<CVQAppModelCatalogImpl>();
        if (auto catalog = catalogModel ? catalogModel->GetCatalog() : nullptr)
            ThrowIfFailed(appView->Initialise(catalog));
    }
    return view;
}

RKUIMFC::CAppViewPtr ShowAppViewByKind(RKUIMFC::CAppViewManager& manager, int kind, int viewId)
{
    RKUIMFC::CAppViewPtr view = FindAppViewByKind(manager, kind);
    if (!view)
        view = CreateAppView(manager, kind, viewId);
    ActivateAppView(manager, view, true);
    return view;
}

} // namespace QBUI
