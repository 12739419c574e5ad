#pragma once
// The inventory view (kind 11): the discs of the open catalogue with their lending state in
// a report list, and below it a details pane with one tab. The details pane keeps its height
// (100 when made) at the bottom and the list takes the rest, down to nothing. The list is
// filled when the view is placed (OnCreated) and not again: the view takes no part in
// opening and closing catalogues (it answers only the framework's view interface).
//
// GUI thread only.

#include "modules/common/CLendingViewBase.h"
#include "modules/inventory/CViewModelI.h"

#include <QPointer>

#include <memory>

namespace QBUI::Inventory {

class CViewItemDetailsImpl;
class CViewItemListImpl;

class CViewImpl : public CLendingViewOf<CViewModelI, CViewItemListImpl, CViewItemDetailsImpl> {
public:
    static constexpr int kListId = 1;
    static constexpr int kDetailsId = 2;
    // The details pane's height when made.
    static constexpr int kDetailsHeight = 100;
    // The title when the view's id has no string of its own.
    static constexpr UINT kTitle = 922;

    CViewImpl(int viewId, std::shared_ptr<CViewModelI> viewModel, LendingThemeFn theme = {});
    ~CViewImpl() override;

    // Plugs the controller into the view's window and clones of it into both panes, then
    // fills the list.
    void OnCreated() override;

protected:
    QWidget* MakeWindow(QWidget* parent) override;
};

} // namespace QBUI::Inventory
