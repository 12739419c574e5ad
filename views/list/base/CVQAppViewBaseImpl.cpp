/*
 * Gives a view its interface lookup, its icon and its window. CreateWnd makes the widget and hands
 * its host to the caller, while the view keeps just a weak reference for GetWnd.
 */
#include "views/list/base/CVQAppViewBaseImpl.h"

#include "platform/ui/widgets/WidgetIds.h"
#include "uifw/widgets/host/CWidgetHostWnd.h"

#include <QWidget>

namespace QBUI {

CVQAppViewBaseImpl::CVQAppViewBaseImpl(int viewId, int iconId, bool answersAppView)
    : RKUIMFC::CAppViewBaseImpl(viewId), m_iconId(iconId), m_answersAppView(answersAppView)
{
}

CVQAppViewBaseImpl::~CVQAppViewBaseImpl() = default;

// Clearing out first means a refused id leaves an empty pointer. Even a known id fails when no
// shared_ptr owns the view.
bool CVQAppViewBaseImpl::QueryInterface(const GUID& iid, std::shared_ptr<void>& out)
{
    out.reset();
    if (iid == IID_CAppViewI)
        return Answer<RKUIMFC::CAppViewI>(out);
    if (m_answersAppView && iid == CVQAppViewI::GetIID())
        return Answer<CVQAppViewI>(out);
    return false;
}

// Null before CreateWnd and again once the host is gone.
CHostWndI* CVQAppViewBaseImpl::GetWnd()
{
    // The view manager's record holds the window as long as the view.
    return m_wnd.lock().get();
}

std::shared_ptr<const SResImage> CVQAppViewBaseImpl::GetIconImage()
{
    if (!m_icon && m_iconId != 0)
        m_icon = LoadIconFromCommonRC(static_cast<UINT>(m_iconId), 1);
    return m_icon;
}

std::shared_ptr<CHostWndI> CVQAppViewBaseImpl::CreateWnd(CHostWndI* parent, UINT controlId)
{
    QWidget* parentWidget = QBUI::CWidgetHostWnd::WidgetOf(parent);
    VQVerifyNotNull(parentWidget);
    QWidget* widget = CreateViewWidget(parentWidget);
    VQVerifyNotNull(widget);
    QBUI::SetWidgetId(widget, static_cast<int>(controlId));
    widget->show();
    // The caller must keep this host, since m_wnd does not hold it alive.
    auto host = std::make_shared<QBUI::CWidgetHostWnd>(widget, true);
    m_wnd = host;
    return host;
}

} // namespace QBUI
