#pragma once
// The details pane of the inventory view: a tab control (control id 1) filling the pane with
// one tab, "Item Details", that shows the operation page.

#include "uifw/mvc/CMFCViewport.h"

#include <QWidget>

#include <memory>

class QTabWidget;

namespace QBUI {
class CWidgetHostWnd;
}

namespace QBUI::Inventory {

class CViewOperationImpl;

class CViewItemDetailsImpl : public QWidget {
public:
    static constexpr int kTabsId = 1;

    explicit CViewItemDetailsImpl(QWidget* parent);
    ~CViewItemDetailsImpl() override;

    QTabWidget* GetTabs() const { return m_tabs; }
    CViewOperationImpl* GetOperationPage() const { return m_operation; }
    // The pane as a window of the MVC kit, whose viewport takes a clone of the view's
    // controller.
    RKMVC::CMFCViewport& Viewport() { return m_viewport; }
    CHostWndI* Host() const;

private:
    QTabWidget* m_tabs;
    CViewOperationImpl* m_operation;
    RKMVC::CMFCViewport m_viewport;
    std::unique_ptr<QBUI::CWidgetHostWnd> m_host;
};

} // namespace QBUI::Inventory
