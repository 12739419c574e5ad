#pragma once
// Opens tree nodes while something is dragged over them: a node hovered for a second after
// coming from another node expands. Reaching the first node (from no node) or staying on one
// starts nothing; leaving every node stops the timer. The tree's drop support calls
// OnDragOver on every move and Stop when the drag leaves or ends.

#include "uifw/dnd/CDragHoverTimerI.h"
#include "uifw/routing/VQUITypes.h"

#include <QPersistentModelIndex>
#include <QPointer>
#include <QTreeView>

namespace RKUIMFC {

class CTreeCtrlDraggingExpander {
public:
    static constexpr unsigned kHoverMs = 1000;

    // Without a timer, a QTimer does the waiting.
    explicit CTreeCtrlDraggingExpander(CDragHoverTimerPtr timer = {});
    ~CTreeCtrlDraggingExpander();
    CTreeCtrlDraggingExpander(const CTreeCtrlDraggingExpander&) = delete;
    CTreeCtrlDraggingExpander& operator=(const CTreeCtrlDraggingExpander&) = delete;

    void Attach(QTreeView* tree);
    void OnDragOver(SPoint screenPoint);
    void Stop();

    // The node last hovered; invalid for none.
    QModelIndex GetHoveredNode() const { return m_hovered; }

private:
    void OnTimer();

    CDragHoverTimerPtr m_timer;
    QPointer<QTreeView> m_tree;
    QPersistentModelIndex m_hovered;
};

} // namespace RKUIMFC
