/*
 * Assembles the details pane: a tab control laid out without margins, the operation page in its
 * single tab, and a host that presents the pane as a window whose messages go to the pane's
 * viewport. The view binds a controller to that viewport later, once the pane exists.
 */
#include "modules/inventory/CViewItemDetailsImpl.h"

#include "modules/inventory/CViewOperationImpl.h"
#include "platform/ui/widgets/WidgetIds.h"
#include "uifw/widgets/host/CWidgetHostWnd.h"

#include <QTabWidget>
#include <QVBoxLayout>

namespace QBUI::Inventory {

CViewItemDetailsImpl::CViewItemDetailsImpl(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_tabs = new QTabWidget(this);
    QBUI::SetWidgetId(m_tabs, kTabsId);
    m_tabs->setDocumentMode(true);
    layout->addWidget(m_tabs);
    m_operation = new CViewOperationImpl(m_tabs);
    m_tabs->insertTab(0, m_operation, QStringLiteral("Item Details"));
    m_host = std::make_unique<QBUI::CWidgetHostWnd>(this, false);
    // The host gets the address of a member; m_host is declared after m_viewport, so it is
    // destroyed first.
    m_host->SetViewport(&m_viewport);
}

// Drops the controller while both host and viewport still exist.
CViewItemDetailsImpl::~CViewItemDetailsImpl() { m_viewport.SetController(nullptr); }

CHostWndI* CViewItemDetailsImpl::Host() const { return m_host.get(); }

} // namespace QBUI::Inventory
