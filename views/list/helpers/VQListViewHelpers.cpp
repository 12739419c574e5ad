/*
 * Finds or makes a list view of the wanted kind, points it at a folder and hands it back.
 * LocateISInCatListView builds on OpenCatListViewForIS and adds the activation; the
 * bookmark-folder list has its own path. Failed steps are turned into a false result, and the two
 * opening functions fill the caller's view pointer only as their last step, so it stays untouched
 * when they return false.
 */
#include "views/list/helpers/VQListViewHelpers.h"

#include "app/shell/viewcmds/VQAppViewHelpers.h"
#include "app/shell/views/VQAppViewFactories.h"
#include "app/views/CAppViewISBkmFolderI.h"
#include "catalog/catalog/CVQCatalog.h"
#include "views/list/lists/CAppViewCatListImpl.h"

namespace QBUI {

// An exception from the query becomes an empty pointer, so callers have one case to test for.
std::shared_ptr<CAppViewCatListImpl> QueryAppViewCatListImpl(const RKUIMFC::CAppViewPtr& view)
{
    try {
        return VQQueryInterface<CAppViewCatListImpl>(view, CAppViewCatListImpl::GetIID());
    } catch (const std::exception&) {
        return nullptr;
    }
}

bool OpenCatListViewForIS(RKUIMFC::CAppViewManager& manager, const std::shared_ptr<CVQCatalog>& catalog,
                          bool forceNew, const CVQISPtr& item, bool select, RKUIMFC::CAppViewPtr* view)
{
    try {
        // Checked before the GUID is read through it, and before a view is looked up or made.
        VQVerifyNotNull(catalog.get());
        const GUID catalogGuid = *catalog->GetCatalogGUID();
        RKUIMFC::CAppViewPtr found = forceNew ? nullptr : FindAppViewByKind(manager, kAppViewCatList);
        if (found) {
            const auto list = QueryAppViewCatListImpl(found);
            VQVerifyNotNull(list.get());
            // A list that is already open only has the folder noted as pending here;
            // ShowPendingFolder is called just for a newly made list.
            if (item)
                list->SetPendingFolder(catalogGuid, item->GetID());
            if (select)
                list->SelectFirstRow();
        } else {
            VQVerify(CreateAppView(manager, catalog, kAppViewCatList, found));
            if (item) {
                const auto list = QueryAppViewCatListImpl(found);
                VQVerifyNotNull(list.get());
                list->SetPendingFolder(catalogGuid, item->GetID());
                // Made and filled already: it opens the folder now, not at some later
                // change of the current item.
                list->ShowPendingFolder();
                if (select)
                    list->SelectFirstRow();
            }
        }
        if (view)
            *view = std::move(found);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool OpenBkmFolderView(RKUIMFC::CAppViewManager& manager, const std::shared_ptr<CVQCatalog>& catalog,
                       const CVQISPtr& folder, RKUIMFC::CAppViewPtr* view)
{
    try {
        // Tested first, so that an empty folder does not leave a newly made list behind.
        VQVerifyNotNull(folder.get());
        RKUIMFC::CAppViewPtr found = FindAppViewByKind(manager, kAppViewISBkmFolder);
        if (!found)
            VQVerify(CreateAppView(manager, catalog, kAppViewISBkmFolder, found));
        const CAppViewISBkmFolderPtr list = QueryAppViewISBkmFolderI(found);
        VQVerifyNotNull(list.get());
        list->ShowFolder(folder->GetID(), false);
        if (view)
            *view = std::move(found);
        return true;
    } catch (const CVQError&) {
        return false;
    }
}

bool LocateISInCatListView(RKUIMFC::CAppViewManager& manager, const std::shared_ptr<CVQCatalog>& catalog,
                           bool forceNew, const CVQISPtr& item, bool select, bool focus, CAppViewISPtr* itemView)
{
    try {
        RKUIMFC::CAppViewPtr view;
        VQVerify(OpenCatListViewForIS(manager, catalog, forceNew, item, select, &view));
        // Filled before the activation, so itemView can be set even though an exception from
        // ActivateAppView makes the result false.
        if (itemView)
            *itemView = QueryAppViewISI(view);
        ActivateAppView(manager, view, focus);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace QBUI
