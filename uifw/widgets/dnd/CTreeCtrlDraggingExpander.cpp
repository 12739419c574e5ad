/*
 * Expands a tree node once a drag has come to it from another node and stayed for kHoverMs.
 * OnDragOver remembers the node under the cursor and runs the timer; OnTimer expands the
 * remembered node.
 */
#include "uifw/widgets/dnd/CTreeCtrlDraggingExpander.h"

#include "uifw/widgets/dnd/CDragHoverTimerQt.h"

namespace RKUIMFC {

CTreeCtrlDraggingExpander::CTreeCtrlDraggingExpander(CDragHoverTimerPtr timer) : m_timer(std::move(timer))
{
    if (!m_timer)
        m_timer = std::make_unique<QBUI::CDragHoverTimerQt>();
}

CTreeCtrlDraggingExpander::~CTreeCtrlDraggingExpander()
{
    m_timer->Stop();
}

void CTreeCtrlDraggingExpander::Attach(QTreeView* tree)
{
    Stop();
    m_tree = tree;
}

void CTreeCtrlDraggingExpander::OnDragOver(SPoint screenPoint)
{
    if (!m_tree)
        return;
    const QPoint client = m_tree->viewport()->mapFromGlobal(QPoint(screenPoint.x, screenPoint.y));
    const QModelIndex node = m_tree->indexAt(client);
    if (node.isValid()) {
        // From A to B starts the wait and from B to C restarts it; further moves on C leave it
        // running.
        if (m_hovered.isValid() && m_hovered != node)
            m_timer->Start(kHoverMs, [this] { OnTimer(); });
    } else {
        m_timer->Stop();
    }
    m_hovered = node;
}

void CTreeCtrlDraggingExpander::Stop()
{
    m_timer->Stop();
    m_hovered = QPersistentModelIndex();
}

void CTreeCtrlDraggingExpander::OnTimer()
{
    m_timer->Stop();
    // A node removed during the wait leaves the persistent index invalid.
    if (m_tree && m_hovered.isValid())
        m_tree->expand(m_hovered);
}

} // namespace RKUIMFC
