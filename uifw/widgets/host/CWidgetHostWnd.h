#pragma once
// A window of the toolkit-free UI over a widget: views, frames and panes hand these to the
// view manager, the controllers and the containers. A host made with ownership deletes its
// widget when it goes (unless a parent deleted the widget before).

#include "uifw/mvc/CHostWndI.h"

#include <QPointer>
#include <QWidget>

namespace QBUI {

class CWidgetHostWnd : public CHostWndI {
public:
    explicit CWidgetHostWnd(QWidget* widget, bool ownsWidget = true);
    ~CWidgetHostWnd() override;
    CWidgetHostWnd(const CWidgetHostWnd&) = delete;
    CWidgetHostWnd& operator=(const CWidgetHostWnd&) = delete;

    // Null once the widget is gone.
    QWidget* Widget() const { return m_widget.data(); }

    // The host of the nearest ancestor widget that has one.
    CHostWndI* GetParent() override;
    // The hosts nearest below this one, in the widgets' child order.
    std::vector<CHostWndI*> GetChildren() override;
    // The widget's control id (its "qbId" property).
    UINT GetDlgCtrlID() override;
    std::wstring GetWindowText() override;
    void ShowWindow(bool show) override;
    void SetFocus() override;
    RKMVC::CViewportI* GetViewport() override { return m_viewport; }
    void SetViewport(RKMVC::CViewportI* viewport) { m_viewport = viewport; }

    // The host made for exactly this widget; null when it has none.
    static CWidgetHostWnd* HostOf(const QWidget* widget);
    // The widget of a host of this kind; null for another kind of host or a gone widget.
    static QWidget* WidgetOf(CHostWndI* host);

private:
    QPointer<QWidget> m_widget;
    bool m_owns;
    RKMVC::CViewportI* m_viewport = nullptr;
};

} // namespace QBUI
