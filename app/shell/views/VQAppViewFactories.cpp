#include "app/shell/views/VQAppViewFactories.h"

#include "app/shell/views/VQAppViewPlaceholders.h"
#include "uifw/views/CAppViewManager.h"

namespace QBUI {

namespace {

// Builds the view, then its window; a window that cannot be made leaves the outputs alone
// and the view is released with the local pointer.
template <typename TView>
void CreatePlaceholderView(CHostWndI* parent, int viewId, const SAppViewWndParams& params, RKUIMFC::CAppViewPtr& view,
                           std::shared_ptr<CHostWndI>& window)
{
    auto created = std::make_shared<TView>(viewId);
    std::shared_ptr<CHostWndI> wnd = created->CreateWnd(parent, params);
    view = std::move(created);
    window = std::move(wnd);
}

SAppViewWndParams ChildWindow(UINT controlId = 0)
{
    SAppViewWndParams params;
    params.controlId = controlId;
    return params;
}

SAppViewWndParams EmbeddedDialog()
{
    SAppViewWndParams params;
    params.dialog = true;
    return params;
}

template <typename TFactory>
SAppViewKindEntry Entry(int kind)
{
    return {kind, [] { return RKUIMFC::CAppViewFactoryPtr(std::make_shared<TFactory>()); }};
}

} // namespace

void CAppViewFactoryCatTreeImpl::CreateView(CHostWndI* parent, int viewId, RKUIMFC::CAppViewPtr& view,
                                            std::shared_ptr<CHostWndI>& window)
{
    CreatePlaceholderView<CAppViewCatTreeImpl>(parent, viewId, ChildWindow(), view, window);
}

void CAppViewFactoryCatListImpl::CreateView(CHostWndI* parent, int viewId, RKUIMFC::CAppViewPtr& view,
                                            std::shared_ptr<CHostWndI>& window)
{
    CreatePlaceholderView<CAppViewCatListImpl>(parent, viewId, ChildWindow(kCatListControlId), view, window);
}

// The item-properties view model and its command controller join here when they exist.
void CAppViewFactoryISPropsImpl::CreateView(CHostWndI* parent, int viewId, RKUIMFC::CAppViewPtr& view,
                                            std::shared_ptr<CHostWndI>& window)
{
    CreatePlaceholderView<CAppViewISPropsImpl>(parent, viewId, EmbeddedDialog(), view, window);
}

void CAppViewFactoryISSearchResLImpl::CreateView(CHostWndI* parent, int viewId, RKUIMFC::CAppViewPtr& view,
                                                 std::shared_ptr<CHostWndI>& window)
{
    CreatePlaceholderView<CAppViewISSearchResLImpl>(parent, viewId, ChildWindow(), view, window);
}

void CAppViewFactoryScanLogImpl::CreateView(CHostWndI* parent, int viewId, RKUIMFC::CAppViewPtr& view,
                                            std::shared_ptr<CHostWndI>& window)
{
    CreatePlaceholderView<CAppViewScanLogImpl>(parent, viewId, ChildWindow(), view, window);
}

void CAppViewFactoryItemPreviewImpl::CreateView(CHostWndI* parent, int viewId, RKUIMFC::CAppViewPtr& view,
                                                std::shared_ptr<CHostWndI>& window)
{
    CreatePlaceholderView<CAppViewItemPreviewImpl>(parent, viewId, EmbeddedDialog(), view, window);
}

void CAppViewFactoryItemNotesImpl::CreateView(CHostWndI* parent, int viewId, RKUIMFC::CAppViewPtr& view,
                                              std::shared_ptr<CHostWndI>& window)
{
    CreatePlaceholderView<CAppViewItemNotesImpl>(parent, viewId, EmbeddedDialog(), view, window);
}

void CAppViewFactoryTestImpl::CreateView(CHostWndI* parent, int viewId, RKUIMFC::CAppViewPtr& view,
                                         std::shared_ptr<CHostWndI>& window)
{
    CreatePlaceholderView<CAppViewTestImpl>(parent, viewId, ChildWindow(), view, window);
}

void CAppViewFactoryCatOverviewImpl::CreateView(CHostWndI* parent, int viewId, RKUIMFC::CAppViewPtr& view,
                                                std::shared_ptr<CHostWndI>& window)
{
    CreatePlaceholderView<CAppViewCatOverviewImpl>(parent, viewId, ChildWindow(), view, window);
}

void CAppViewFactoryISBkmFolderImpl::CreateView(CHostWndI* parent, int viewId, RKUIMFC::CAppViewPtr& view,
                                                std::shared_ptr<CHostWndI>& window)
{
    CreatePlaceholderView<CAppViewISBkmFolderImpl>(parent, viewId, ChildWindow(), view, window);
}

void CAppViewFactorySearchFormImpl::CreateView(CHostWndI* parent, int viewId, RKUIMFC::CAppViewPtr& view,
                                               std::shared_ptr<CHostWndI>& window)
{
    SAppViewWndParams params = ChildWindow();
    params.initialRect = QRect(0, 0, 100, 100);
    CreatePlaceholderView<CAppViewSearchFormImpl>(parent, viewId, params, view, window);
}

namespace Inventory {

// The inventory view model and its command controller join here when they exist.
void CViewFactoryImpl::CreateView(CHostWndI* parent, int viewId, RKUIMFC::CAppViewPtr& view,
                                  std::shared_ptr<CHostWndI>& window)
{
    CreatePlaceholderView<CViewImpl>(parent, viewId, ChildWindow(), view, window);
}

} // namespace Inventory

namespace Persons {

// The persons view model and its command controller join here when they exist.
void CViewFactoryImpl::CreateView(CHostWndI* parent, int viewId, RKUIMFC::CAppViewPtr& view,
                                  std::shared_ptr<CHostWndI>& window)
{
    CreatePlaceholderView<CViewImpl>(parent, viewId, ChildWindow(), view, window);
}

} // namespace Persons

const std::vector<SAppViewKindEntry>& GetAppViewKindTable()
{
    static const std::vector<SAppViewKindEntry> table = {
        Entry<CAppViewFactoryCatTreeImpl>(kAppViewCatTree),
        Entry<CAppViewFactoryCatListImpl>(kAppViewCatList),
        Entry<CAppViewFactoryISPropsImpl>(kAppViewISProps),
        Entry<CAppViewFactoryISSearchResLImpl>(kAppViewISSearchRes),
        Entry<CAppViewFactoryScanLogImpl>(kAppViewScanLog),
        Entry<Inventory::CViewFactoryImpl>(kAppViewInventory),
        Entry<Persons::CViewFactoryImpl>(kAppViewPersons),
        Entry<CAppViewFactoryItemPreviewImpl>(kAppViewItemPreview),
        Entry<CAppViewFactoryItemNotesImpl>(kAppViewItemNotes),
        Entry<CAppViewFactoryTestImpl>(kAppViewTest),
        Entry<CAppViewFactoryCatOverviewImpl>(kAppViewCatOverview),
        Entry<CAppViewFactoryISBkmFolderImpl>(kAppViewISBkmFolder),
        Entry<CAppViewFactorySearchFormImpl>(kAppViewSearchForm),
    };
    return table;
}

void RegisterAppViewFactories(RKUIMFC::CAppViewManager& manager)
{
    for (const SAppViewKindEntry& entry : GetAppViewKindTable())
        manager.RegisterFactory(entry.kind, entry.createFactory());
}

} // namespace QBUI
