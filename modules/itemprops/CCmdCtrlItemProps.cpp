/*
 * Turns the property grid's value-changed notification into a write by the row concerned. The
 * constructor maps the grid's message to OnGridNotify, which takes the grid item from the message,
 * and the shared impl looks in the view model's present rows for the one with that id and applies
 * it. An applied edit is answered with 1; otherwise the message is marked unhandled.
 */
#include "modules/itemprops/CCmdCtrlItemProps.h"

#include "core/errors/VQError.h"
#include "uifw/propgrid/PropGridNotify.h"
#include "uifw/routing/VQHandlerGuard.h"

#include <exception>

namespace QBUI::ItemPropsView {

class CCmdCtrlItemPropsImpl {
public:
    explicit CCmdCtrlItemPropsImpl(std::shared_ptr<CViewModelItemPropsI> viewModel) : m_viewModel(std::move(viewModel))
    {
        VQVerifyNotNull(m_viewModel.get());
    }

    // False when no current row owns the grid item.
    bool ApplyRow(const CPropGridItem& gridItem)
    {
        for (const CPropItemPtr& row : m_viewModel->GetRows()) {
            if (row->GetID() == gridItem.GetID()) {
                // True means that a row was found and its Apply returned; the row may still have
                // written nothing, as the alias row does for an empty text.
                row->Apply();
                return true;
            }
        }
        return false;
    }

private:
    std::shared_ptr<CViewModelItemPropsI> m_viewModel;
};

CCmdCtrlItemProps::CCmdCtrlItemProps(std::shared_ptr<CViewModelItemPropsI> viewModel)
    : CCmdCtrlItemProps(std::make_shared<CCmdCtrlItemPropsImpl>(std::move(viewModel)))
{
}

CCmdCtrlItemProps::CCmdCtrlItemProps(std::shared_ptr<CCmdCtrlItemPropsImpl> impl) : m_impl(std::move(impl))
{
    // The mapped handler captures this, so every instance, a clone included, has to map its own
    // while m_impl is shared.
    MapMessages();
}

CCmdCtrlItemProps::~CCmdCtrlItemProps() = default;

RKMVC::CControllerPtr CCmdCtrlItemProps::Clone()
{
    // std::make_shared cannot reach the private constructor.
    return std::shared_ptr<CCmdCtrlItemProps>(new CCmdCtrlItemProps(m_impl));
}

void CCmdCtrlItemProps::MapMessages()
{
    GetMsgMap().AddMessage(kMsgPropGridNotify,
                           [this](WPARAM code, LPARAM gridItem) { return OnGridNotify(code, gridItem); });
}

LRESULT CCmdCtrlItemProps::OnGridNotify(WPARAM code, LPARAM gridItem)
{
    const auto* item = reinterpret_cast<const CPropGridItem*>(gridItem);
    if (code == kPropGridValueChanged && item) {
        // A row whose item refuses the value leaves the grid with the typed text, and the
        // user is told why.
        bool applied = false;
        // If ApplyRow throws, the assignment does not happen and applied stays false.
        RunUserActionGuarded(L"CCmdCtrlItemProps::OnGridNotify", [&] { applied = m_impl->ApplyRow(*item); });
        if (applied)
            return 1;
    }
    SetMsgHandled(FALSE);
    return 0;
}

} // namespace QBUI::ItemPropsView
