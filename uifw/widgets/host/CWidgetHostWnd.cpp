/*
 * Ties a host object to a Qt widget in both directions: the host holds a QPointer to the widget,
 * and the widget carries the host's address in a dynamic property. Parent and child lookups walk
 * the Qt widget tree and read that property, so no separate tree of hosts has to be kept in step.
 * When the widget goes first, calls on its host give null, zero or empty results or do nothing.
 */
#include "uifw/widgets/host/CWidgetHostWnd.h"

#include "platform/ui/widgets/WidgetIds.h"
#include "platform/ui/widgets/WidgetText.h"

#include <QVariant>

namespace QBUI {

namespace {

constexpr const char* kHostProperty = "qbHostWnd";

void CollectHosts(QWidget* widget, std::vector<CHostWndI*>& out)
{
    for (QObject* child : widget->children()) {
        auto* w = qobject_cast<QWidget*>(child);
        if (!w)
            continue;
        // The descent stops at a host, whose own GetChildren reports what lies below it; a widget
        // without a host is searched through instead.
        if (CWidgetHostWnd* host = CWidgetHostWnd::HostOf(w))
            out.push_back(host);
        else
            CollectHosts(w, out);
    }
}

} // namespace

CWidgetHostWnd::CWidgetHostWnd(QWidget* widget, bool ownsWidget) : m_widget(widget), m_owns(ownsWidget)
{
    if (widget)
        widget->setProperty(kHostProperty, QVariant::fromValue(reinterpret_cast<quintptr>(this)));
}

CWidgetHostWnd::~CWidgetHostWnd()
{
    if (QWidget* widget = m_widget.data()) {
        // Cleared before the delete, so HostOf cannot find this object while the widget is being
        // destroyed, nor later when the widget is not owned and lives on.
        widget->setProperty(kHostProperty, QVariant());
        if (m_owns)
            delete widget;
    }
}

CWidgetHostWnd* CWidgetHostWnd::HostOf(const QWidget* widget)
{
    if (!widget)
        return nullptr;
    const QVariant value = widget->property(kHostProperty);
    if (!value.isValid())
        return nullptr;
    return reinterpret_cast<CWidgetHostWnd*>(value.value<quintptr>());
}

QWidget* CWidgetHostWnd::WidgetOf(CHostWndI* host)
{
    auto* own = dynamic_cast<CWidgetHostWnd*>(host);
    return own ? own->Widget() : nullptr;
}

CHostWndI* CWidgetHostWnd::GetParent()
{
    if (!m_widget)
        return nullptr;
    for (QWidget* w = m_widget->parentWidget(); w; w = w->parentWidget()) {
        if (CWidgetHostWnd* host = HostOf(w))
            return host;
    }
    return nullptr;
}

std::vector<CHostWndI*> CWidgetHostWnd::GetChildren()
{
    std::vector<CHostWndI*> out;
    if (m_widget)
        CollectHosts(m_widget.data(), out);
    return out;
}

UINT CWidgetHostWnd::GetDlgCtrlID()
{
    return m_widget ? static_cast<UINT>(WidgetId(m_widget.data())) : 0;
}

std::wstring CWidgetHostWnd::GetWindowText()
{
    return m_widget ? WidgetText(m_widget.data()).toStdWString() : std::wstring();
}

void CWidgetHostWnd::ShowWindow(bool show)
{
    if (m_widget)
        m_widget->setVisible(show);
}

void CWidgetHostWnd::SetFocus()
{
    if (m_widget)
        m_widget->setFocus(Qt::OtherFocusReason);
}

} // namespace QBUI
