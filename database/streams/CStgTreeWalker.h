#pragma once
// Pre-order, depth-first walk over a CStgAFSTreeNode tree that expands each node when
// the walk reaches it: an element, everything below it, then its next sibling.

#include "database/streams/CStgAFSTreeNode.h"

#include <vector>

namespace StgEnumHlpr {

class CStgTreeWalker {
public:
    // Advances once, onto the root (expanding it).
    explicit CStgTreeWalker(CStgAFSTreeNode& root);

    // Moves to the next node and expands it; raises CVQError when expanding fails.
    void Advance();
    bool IsDone() const { return m_done; }
    CStgAFSTreeNode* GetCurrent() const { return m_current; }

private:
    void Enter(CStgAFSTreeNode* node);

    CStgAFSTreeNode& m_root;
    CStgAFSTreeNode* m_current = nullptr;
    CStgAFSTreeNode* m_next = nullptr;
    std::vector<CStgAFSTreeNode*> m_stack; // the current node's ancestors and itself
    bool m_done = false;
};

} // namespace StgEnumHlpr
