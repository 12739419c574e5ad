#pragma once
// A breadth-first walk over an item's subtree: the start item (unless skipped), its
// children in collection order, then the accepted children of each of those in the order
// they were returned, and so on. An item's children are loaded only when its turn comes.
// Subclasses decide which children are entered (AcceptChild); a rejected child is skipped
// with its whole subtree.
//
// A damaged tree whose child ids lead back to an item already met (a cycle) does not make
// the walk endless: an item with children is returned and entered at most once.
//
// A failing children load raises what the item operations raise (CVQError).

#include "model/collections/CVQISColEx.h"
#include "model/item/CVQISI.h"

#include <cstddef>
#include <deque>
#include <unordered_set>

class CVQHorISTreeWalkerImpl {
public:
    CVQHorISTreeWalkerImpl() = default;
    virtual ~CVQHorISTreeWalkerImpl() = default;
    CVQHorISTreeWalkerImpl(const CVQHorISTreeWalkerImpl&) = delete;
    CVQHorISTreeWalkerImpl& operator=(const CVQHorISTreeWalkerImpl&) = delete;

    // Every caller but the walking cursor skips the start item (descendants only).
    void Start(const CVQISPtr& start, bool skipStart);
    // The next item; empty at the end and on every later call until Start.
    CVQISPtr GetNext();

protected:
    virtual bool AcceptChild(const CVQISPtr& child);

private:
    CVQISPtr m_start;
    CVQISColExPtr m_children;
    std::size_t m_position = 0;
    std::deque<CVQISPtr> m_queue;
    std::unordered_set<ULONGLONG> m_met; // the items with children met so far
    bool m_skipStart = true;
    bool m_startReturned = false;
};
