/*
 * Creates the lending view's window with its title and later connects controller and message
 * routing to it. CreateViewWidget must have succeeded before BindViewWindow, or no routing is set
 * up.
 */
#include "modules/common/CLendingViewBase.h"

#include "core/errors/VQError.h"
#include "core/resources/VQResources.h"
#include "platform/ui/events/CWidgetMsgFilter.h"
#include "uifw/widgets/routing/VQWidgetRouting.h"

#include <QWidget>

namespace QBUI {

CLendingViewBase::CLendingViewBase(int viewId, UINT titleId, LendingThemeFn theme)
    : CVQAppViewBaseImpl(viewId, 0, false), m_titleId(titleId), m_theme(std::move(theme))
{
}

CLendingViewBase::~CLendingViewBase()
{
    // The window may outlive the view: its messages no longer reach the viewport.
    delete m_routing.data();
}

QWidget* CLendingViewBase::CreateViewWidget(QWidget* parent)
{
    QWidget* window = nullptr;
    try {
        window = MakeWindow(parent);
    } catch (const CVQError&) {
        return nullptr;
    }
    std::wstring title;
    // Only the part before the first line break is shown: "Loans\nShow the loans" gives "Loans",
    // and a text without a break is used whole. If the string is missing, the window keeps its own
    // title.
    if (window && LoadResString(m_titleId, title))
        window->setWindowTitle(QString::fromStdWString(title.substr(0, title.find(L'\n'))));
    m_window = window;
    return window;
}

void CLendingViewBase::BindViewWindow()
{
    CHostWndI* host = GetWnd();
    VQVerifyNotNull(host);
    BindWindow(host);
    // A repeated call adds no second filter while the first one lives.
    if (m_window && !m_routing)
        m_routing = RouteWidgetMessages(m_window.data(), *this);
}

} // namespace QBUI
