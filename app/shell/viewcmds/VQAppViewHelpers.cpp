/*
 * Looks views up in the view manager, brings them to the front and opens new ones already bound to
 * a catalogue. Both CreateAppView overloads go through OpenBoundView; they differ in where the
 * catalogue comes from and in how a failure reaches the caller. ShowAppViewByKind joins the steps:
 * find by kind, else create, then activate with focus. No state is kept here between calls.
 */
#include "app/shell/viewcmds/VQAppViewHelpers.h"

#include "app/models/CVQAppModelCatalogImpl.h"
#include "app/models/VQAppModels.h"
#include "app/views/CVQAppViewI.h"
#include "catalog/catalog/CVQCatalog.h"
#include "core/errors/VQError.h"
#include "uifw/views/CAppViewContainerI.h"
#include "uifw/views/CAppViewManager.h"

namespace QBUI {

namespace {

// A new view of the kind bound to the catalogue (when it takes part in it and there is
// one). A view whose binding fails would stay an empty tab nobody can use: it is closed
// again before the error goes on.
RKUIMFC::CAppViewPtr OpenBoundView(RKUIMFC::CAppViewManager& manager, const std::shared_ptr<CVQCatalog>& catalog,
                                   int kind, int viewId)
{
    RKUIMFC::CAppViewPtr view;
    VQVerify(manager.OpenView(kind, RKUIMFC::kViewStateTabbed, viewId, &view));
    VQVerifyNotNull(view.get());
    // A view that does not answer CVQAppViewI, or a missing catalogue, is no failure: the view is
    // returned unbound.
    CVQAppViewPtr appView = QueryVQAppViewI(view);
    if (!appView || !catalog)
        return view;
    const HRESULT hr = appView->Initialise(catalog);
    if (FAILED(hr)) {
        // The id is read while the view is still open, because CloseView goes by id. ThrowIfFailed
        // then leaves the function, as hr is known to be a failure here.
        const int id = view->GetId();
        appView->Release();
        manager.CloseView(id, true);
        ThrowIfFailed(hr);
    }
    return view;
}

} // namespace

RKUIMFC::CAppViewPtr FindAppViewByID(const RKUIMFC::CAppViewManager& manager, int viewId)
{
    std::size_t index = 0;
    if (!manager.FindViewIndex(viewId, index))
        return nullptr;
    return manager.GetViewAt(index);
}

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

bool IsCurrentAppView(const RKUIMFC::CAppViewManager& manager, const RKUIMFC::CAppViewPtr& view)
{
    RKUIMFC::CAppViewPtr active;
    // The tests run left to right, so neither pointer is dereferenced before it is known to be
    // set.
    return view && manager.GetActiveView(active) && active && active->GetId() == view->GetId();
}

RKUIMFC::CAppViewPtr CreateAppView(RKUIMFC::CAppViewManager& manager, int kind, int viewId)
{
    auto catalogModel = FindAppModel<CVQAppModelCatalogImpl>();
    return OpenBoundView(manager, catalogModel ? catalogModel->GetCatalog() : nullptr, kind, viewId);
}

bool CreateAppView(RKUIMFC::CAppViewManager& manager, const std::shared_ptr<CVQCatalog>& catalog, int kind,
                   RKUIMFC::CAppViewPtr& view, int* viewId)
{
    try {
        RKUIMFC::CAppViewPtr created = OpenBoundView(manager, catalog, kind, 0);
        // The outputs are written only once the view is open and bound; the id is read before the
        // move empties the local pointer.
        if (viewId)
            *viewId = created->GetId();
        view = std::move(created);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

RKUIMFC::CAppViewPtr ShowAppViewByKind(RKUIMFC::CAppViewManager& manager, int kind, int viewId)
{
    RKUIMFC::CAppViewPtr view = FindAppViewByKind(manager, kind);
    // The view id counts only for a new view; one found by kind keeps its own.
    if (!view)
        view = CreateAppView(manager, kind, viewId);
    ActivateAppView(manager, view, true);
    return view;
}

} // namespace QBUI
