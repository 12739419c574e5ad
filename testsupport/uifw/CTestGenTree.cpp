/*
 * Keeps named nodes in a map by id and gives out items that are handles: a shared reference to the
 * tree plus an id, looked up again at each use. Parent and child links are ids as well. An item
 * can therefore outlive its node, and each call for an item makes a new object, so items are told
 * apart by id and not by pointer.
 */
#include "testsupport/uifw/CTestGenTree.h"

#include "core/errors/VQError.h"

class CTestGenTreeItem : public QBUI::CGenUITreeItemI {
public:
    CTestGenTreeItem(std::shared_ptr<CTestGenTree> tree, unsigned id) : m_tree(std::move(tree)), m_id(id) {}

    unsigned Id() const { return m_id; }

    void GetKey(QBUI::SGenTreeKey& key) override { key = CTestGenTree::KeyOf(m_id); }
    void GetText(std::wstring& text) override { text = Node().name; }
    bool Rename(const std::wstring& text) override
    {
        if (text == m_tree->refusedName) {
            return false;
        }
        Node().name = text;
        return true;
    }
    ImagePtr GetIcon() override { return nullptr; }
    int GetOverlay() override { return Node().overlay; }
    void GetChildren(std::vector<QBUI::CGenUITreeItemPtr>& children) override
    {
        ++m_tree->getChildrenCalls;
        // Recorded before the node is looked up, so reading the children of a deleted item is
        // counted too, and then throws.
        m_tree->childrenRead.push_back(m_id);
        children.clear();
        for (const unsigned c : Node().children) {
            children.push_back(m_tree->Item(c));
        }
    }
    bool HasChildren() override { return !Node().children.empty(); }
    void GetParent(QBUI::CGenUITreeItemPtr& parent) override
    {
        const unsigned p = Node().parent;
        // Id 0 is never given to a node, so it marks the root, whose parent is null.
        parent = p == 0 ? nullptr : m_tree->Item(p);
    }
    void GetTree(QBUI::CGenUITreePtr& tree) override { tree = m_tree; }

private:
    CTestGenTree::SNode& Node()
    {
        const auto it = m_tree->m_nodes.find(m_id);
        if (it == m_tree->m_nodes.end()) {
            throw CVQError(static_cast<HRESULT>(0x80004005), L"The item no longer exists.");
        }
        return it->second;
    }

    std::shared_ptr<CTestGenTree> m_tree;
    unsigned m_id;
};

std::shared_ptr<CTestGenTree> CTestGenTree::Create(const std::wstring& rootName)
{
    // The constructor is private, which rules out make_shared. The tree has to be owned by a
    // shared_ptr because Item calls shared_from_this.
    std::shared_ptr<CTestGenTree> tree(new CTestGenTree());
    tree->Add(0, rootName);
    return tree;
}

unsigned CTestGenTree::Add(unsigned parent, const std::wstring& name)
{
    // Ids count up and are not reused, so an old item or key never comes to mean a newer node. The
    // first node gets 1, which GetRootItem relies on.
    const unsigned id = m_nextId++;
    m_nodes[id] = SNode{id, name, parent, {}, 0};
    if (parent != 0) {
        m_nodes.at(parent).children.push_back(id);
    }
    return id;
}

void CTestGenTree::Delete(unsigned id)
{
    // A copy, because each nested Delete erases its id from this node's child list in the map,
    // which would break a loop over that list. In SGenTreeSample, deleting Beta (2) erases 7, 6, 5
    // and then 2.
    const SNode node = m_nodes.at(id);
    for (const unsigned c : node.children) {
        Delete(c);
    }
    if (node.parent != 0) {
        auto& siblings = m_nodes.at(node.parent).children;
        std::erase(siblings, id);
    }
    m_nodes.erase(id);
}

QBUI::CGenUITreeItemPtr CTestGenTree::Item(unsigned id)
{
    return std::make_shared<CTestGenTreeItem>(shared_from_this(), id);
}

QBUI::SGenTreeKey CTestGenTree::KeyOf(unsigned id)
{
    QBUI::SGenTreeKey key;
    key.words[0] = 7;  // carried along, not compared
    key.words[2] = id;
    return key;
}

bool CTestGenTree::GetItem(const QBUI::SGenTreeKey& key, QBUI::CGenUITreeItemPtr& item)
{
    // Takes back the id that KeyOf put into the key. For a deleted node the answer is false and
    // item is left as it was.
    const auto id = static_cast<unsigned>(key.Order());
    if (!Has(id)) {
        return false;
    }
    item = Item(id);
    return true;
}

bool CTestGenTree::CanRename(const QBUI::CGenUITreeItemPtr& /*item*/)
{
    return canRename;
}

void CTestGenTree::ShowContextMenu(const QBUI::CGenUITreeItemPtr& item, void* owner, SPoint screenPoint)
{
    menus.push_back(SMenuCall{TestGenTreeId(item), owner, screenPoint});
}

int CTestGenTree::Compare(const QBUI::CGenUITreeItemPtr& a, const QBUI::CGenUITreeItemPtr& b)
{
    // Compares character values, so the order is case-sensitive: "Alpha" against "Beta" is
    // negative, but "a" comes after "B". Both nodes must still exist, or at() throws.
    return m_nodes.at(TestGenTreeId(a)).name.compare(m_nodes.at(TestGenTreeId(b)).name);
}

unsigned TestGenTreeId(const QBUI::CGenUITreeItemPtr& item)
{
    // The cast is unchecked: the item must not be null and must come from a CTestGenTree.
    return static_cast<CTestGenTreeItem&>(*item).Id();
}
