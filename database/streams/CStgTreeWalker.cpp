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
    // The node's folder path is the path so far; its name joins it for the nodes below.
    const CStgAFSTreeNodeValue& value = node->GetValue();
    m_pathLengths.push_back(m_path.size());
    if (!m_path.empty()) {
        const std::wstring sep = value.storage->GetSeparator();
        if (m_path.size() < sep.size() || m_path.compare(m_path.size() - sep.size(), sep.size(), sep) != 0)
            m_path += sep;
    }
    m_path += value.name;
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
        m_path.resize(m_pathLengths.back());
        m_pathLengths.pop_back();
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
