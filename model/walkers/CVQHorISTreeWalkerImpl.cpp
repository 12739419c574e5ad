/*
 * Walks a subtree breadth first, one item per GetNext call, with a queue of returned items whose
 * children are still to be read. For a start S with children A and B, and C below A, it returns A,
 * B, C after S.
 */
#include "model/walkers/CVQHorISTreeWalkerImpl.h"

#include "model/helpers/ISTreeHelpers.h"

void CVQHorISTreeWalkerImpl::Start(const CVQISPtr& start, bool skipStart)
{
    m_queue.clear();
    m_children.reset();
    m_position = 0;
    m_met.clear();
    m_skipStart = skipStart;
    m_startReturned = false;
    m_start = start;
    if (!start)
        return;
    // The start is remembered even when it is skipped, so a cycle leading back to it does not
    // return it.
    m_met.insert(start->GetID());
    m_children = GetISChildrenCol(start);
}

CVQISPtr CVQHorISTreeWalkerImpl::GetNext()
{
    if (!m_start)
        return {};
    if (!m_skipStart && !m_startReturned) {
        m_startReturned = true;
        return m_start;
    }
    for (;;) {
        while (m_children && m_position < m_children->GetCount()) {
            // The position moves on before the checks, so a skipped child is not looked at again.
            const CVQISPtr child = m_children->GetAt(m_position++);
            // Only items with children can close a cycle, so only they are remembered:
            // the memory stays with the number of folders, not of files.
            if (!child || (!child->GetChildIDs().empty() && !m_met.insert(child->GetID()).second))
                continue;
            if (!AcceptChild(child))
                continue;
            // Only accepted children are queued, which is what cuts off a rejected child's
            // subtree.
            m_queue.push_back(child);
            return child;
        }
        m_children.reset();
        if (m_queue.empty())
            return {};
        const CVQISPtr next = m_queue.front();
        // Removed before its children are loaded: if the load throws, the next call goes on with
        // the following queued item.
        m_queue.pop_front();
        m_children = GetISChildrenCol(next);
        m_position = 0;
    }
}

bool CVQHorISTreeWalkerImpl::AcceptChild(const CVQISPtr& child)
{
    (void)child;
    return true;
}
