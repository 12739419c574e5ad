#pragma once
// The controller of the item-properties view: a value edited in the view's property grid
// (the grid's notification, code 3) is applied by the row that owns the grid item. Other
// codes, an edit no current row owns and an edit the row cannot write are left to the view.
// Clones share the view model.

#include "modules/itemprops/CViewModelItemPropsI.h"
#include "uifw/mvc/CController.h"

#include <memory>

namespace QBUI::ItemPropsView {

class CCmdCtrlItemPropsImpl;

class CCmdCtrlItemProps : public RKMVC::CController {
public:
    explicit CCmdCtrlItemProps(std::shared_ptr<CViewModelItemPropsI> viewModel);
    ~CCmdCtrlItemProps() override;

    RKMVC::CControllerPtr Clone() override;

private:
    explicit CCmdCtrlItemProps(std::shared_ptr<CCmdCtrlItemPropsImpl> impl);
    void MapMessages();
    LRESULT OnGridNotify(WPARAM code, LPARAM gridItem);

    std::shared_ptr<CCmdCtrlItemPropsImpl> m_impl;
};

} // namespace QBUI::ItemPropsView
