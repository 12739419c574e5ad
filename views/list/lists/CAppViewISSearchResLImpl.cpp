/*
 * Shows the keys a search hands over, without knowing the search itself. Binding starts with an
 * empty list, ShowResults replaces all rows at once, and change and deletion messages then keep
 * those rows current. No query is run again here, so a changed item keeps its place in the set
 * even if it would no longer match.
 */
#include "views/list/lists/CAppViewISSearchResLImpl.h"

#include "app/commands/VQItemCommandTables.h"
#include "app/messages/CVQMVCMsgISBaseImpl.h"
#include "app/shell/views/VQAppViewFactories.h"
#include "app/shell/viewcmds/VQAppViewHelpers.h"
#include "core/resources/VQResources.h"
#include "uifw/routing/VQHandlerGuard.h"
#include "uifw/views/CAppViewManager.h"
#include "views/list/bar/CISListViewBarCtrl.h"

#include <string>

namespace QBUI {

CAppViewISSearchResLImpl::CAppViewISSearchResLImpl(int viewId, SCatListViewEnv env)
    : CAppViewISColListBaseImpl(viewId, kIconId, std::move(env), CreateSearchViewCommandsInfo())
{
    // Before the window and its displays are made: their column managers take the set as it
    // is then.
    SetDefaultColumnPreset(kDefaultColumnPreset);
}

// Two identities are answered here: the concrete class, which OnCreated uses to reach another
// results list, and the interface through which results are delivered. Anything else goes to the
// base.
bool CAppViewISSearchResLImpl::QueryInterface(const GUID& iid, std::shared_ptr<void>& out)
{
    if (iid == GetIID())
        return Answer<CAppViewISSearchResLImpl>(out);
    if (iid == CSearchResultsViewI::GetIID())
        return Answer<CSearchResultsViewI>(out);
    return CAppViewISColListBaseImpl::QueryInterface(iid, out);
}

std::wstring CAppViewISSearchResLImpl::GetTitle() { return LoadResStringOrThrow(kTitleId); }

void CAppViewISSearchResLImpl::OnCreated()
{
    CAppViewISColListBaseImpl::OnCreated();
    std::shared_ptr<CAppViewISSearchResLImpl> model;
    // The manager is held weakly and may be gone; model then stays null and the displays get the
    // default columns.
    if (const auto manager = Env().viewManager.lock())
        model = VQQueryInterface<CAppViewISSearchResLImpl>(FindAppViewByKind(*manager, kAppViewISSearchRes), GetIID());
    InitialiseDisplays(model.get());
}

HRESULT CAppViewISSearchResLImpl::Initialise(const std::shared_ptr<CVQCatalog>& catalog)
{
    try {
        CreateRows();
        const HRESULT hr = CAppViewISColListBaseImpl::Initialise(catalog);
        if (SUCCEEDED(hr)) {
            // Empty rows are set and shown at once, so no results from an earlier catalogue remain
            // after binding.
            Rows()->SetItems({});
            ShowItem(SISKey(), true);
            UpdateInManager();
        }
        return hr;
    } catch (const CVQError& error) {
        return error.GetCode();
    }
}

void CAppViewISSearchResLImpl::ShowResults(const SISKeyArray& keys)
{
    // Results that arrive before binding are dropped, not kept for later.
    if (!Rows() || !IsInitialised())
        return;
    RunHandlerGuarded(L"CAppViewISSearchResLImpl::ShowResults", [&] {
        Rows()->SetItems(keys);
        ReloadAndShow(SISKey(), true);
        UpdateInManager();
    });
}

void CAppViewISSearchResLImpl::UpdateViewBarCaption()
{
    if (!GetViewBar())
        return;
    RunHandlerGuarded(L"CAppViewISSearchResLImpl::UpdateViewBarCaption", [&] {
        const std::wstring title = FormatStringID(kCountTitleId, std::to_wstring(GetItemCount()));
        // Only the title depends on the row count; the subtitle is read back from the bar and
        // passed in again because SetTitle takes both.
        GetViewBar()->SetTitle(QString::fromStdWString(title), GetViewBar()->GetSubtitle());
        GetViewBar()->SetIcon(BarIcon());
    });
}

// A change never adds or removes rows here: the affected ones are updated first and then redrawn.
void CAppViewISSearchResLImpl::OnItemsChanged(const CVQMVCMsgISChangedImpl& message)
{
    UpdateChangedRows(message);
    RedrawChangedRows(message);
}

void CAppViewISSearchResLImpl::OnItemsDeleted(const CVQMVCMsgISDeletedImpl& message)
{
    CAppViewISColListBaseImpl::OnItemsDeleted(message);
    // Tested after the base has removed the rows, so what is published no longer holds the deleted
    // items. An inactive list stays silent, as the navigation context is shared with the other
    // views.
    if (IsActiveView())
        PublishRowsToNavigation();
}

} // namespace QBUI
