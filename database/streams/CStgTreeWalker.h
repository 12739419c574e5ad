#pragma once
// Pre-order, depth-first walk over a CStgAFSTreeNode tree that expands each node when
// the walk reaches it: an element, everything below it, then its next sibling.

#include "database/streams/CStgAFSTreeNode.h"

#include <string>
#include <string_view>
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
    // The folder path of the current node, relative to the root: the names of the storages
    // above it joined with the separators of the storages that hold them.
    std::wstring GetCurrentFolderPath() const { return std::wstring(GetCurrentFolderPathView()); }
    // The same without a copy; valid until the walk moves on.
    std::wstring_view GetCurrentFolderPathView() const
    {
        return std::wstring_view(m_path).substr(0, m_pathLengths.back());
    }

private:
    void Enter(CStgAFSTreeNode* node);

    CStgAFSTreeNode& m_root;
    CStgAFSTreeNode* m_current = nullptr;
    CStgAFSTreeNode* m_next = nullptr;
    std::vector<CStgAFSTreeNode*> m_stack; // the current node's ancestors and itself
    // The path of the deepest node of the stack (the folder path of its children), and
    // per node of the stack the length of its own folder path in it.
    std::wstring m_path;
    std::vector<std::size_t> m_pathLengths;
    bool m_done = false;
};

} // namespace StgEnumHlpr
