#include "database/streams/CStgTreeWalker.h"

namespace StgEnumHlpr {

CStgTreeWalker::CStgTreeWalker(CStgAFSTreeNode& root) : m_root(root), m_next(&root)
{
    Advance();
}

void CStgTreeWalker::Enter(CStgAFSTreeNode* node)
{
    m_current = node;
    m_stack.push_back(node);
    m_next = nullptr;
    node->Expand();
    m_next = node->FirstChild();
}

void CStgTreeWalker::Advance()
{
    if (m_done)
        return;
    if (m_next) {
        Enter(m_next);
        return;
    }
    while (!m_stack.empty() && !m_next) {
        CStgAFSTreeNode* top = m_stack.back();
        m_next = top == &m_root ? nullptr : top->NextSibling();
        m_stack.pop_back();
        top->ReleaseChildren(); // everything below it has been handed out
    }
    if (m_next)
        Enter(m_next);
    else {
        m_current = nullptr;
        m_done = true;
    }
}

} // namespace StgEnumHlpr
