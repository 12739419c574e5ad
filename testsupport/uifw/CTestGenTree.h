#pragma once
// A small tree model for the generic tree's tests: named nodes with ids, sorted by name,
// editable while a test runs (add, delete, rename), with counters of what the tree asked.

#include "uifw/tree/CGenUITreeI.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class CTestGenTree : public QBUI::CGenUITreeI, public std::enable_shared_from_this<CTestGenTree> {
public:
    struct SNode {
        unsigned id = 0;
        std::wstring name;
        unsigned parent = 0;  // 0 at the top
        std::vector<unsigned> children;
        int overlay = 0;
    };

    static std::shared_ptr<CTestGenTree> Create(const std::wstring& rootName);

    // Adds a node under parent and answers its id (the root is 1).
    unsigned Add(unsigned parent, const std::wstring& name);
    // Removes the node and its subtree.
    void Delete(unsigned id);
    SNode& Node(unsigned id) { return m_nodes.at(id); }
    bool Has(unsigned id) const { return m_nodes.count(id) != 0; }
    QBUI::CGenUITreeItemPtr Item(unsigned id);
    static QBUI::SGenTreeKey KeyOf(unsigned id);

    bool canRename = true;
    // Names the model refuses.
    std::wstring refusedName = L"<refused>";
    int getChildrenCalls = 0;
    // The ids whose children the tree read, in order.
    std::vector<unsigned> childrenRead;
    struct SMenuCall {
        unsigned id;
        void* owner;
        SPoint point;
    };
    std::vector<SMenuCall> menus;

    void GetRootItem(QBUI::CGenUITreeItemPtr& item) override { item = Item(1); }
    bool GetItem(const QBUI::SGenTreeKey& key, QBUI::CGenUITreeItemPtr& item) override;
    bool CanRename(const QBUI::CGenUITreeItemPtr& item) override;
    void ShowContextMenu(const QBUI::CGenUITreeItemPtr& item, void* owner, SPoint screenPoint) override;
    int Compare(const QBUI::CGenUITreeItemPtr& a, const QBUI::CGenUITreeItemPtr& b) override;

private:
    CTestGenTree() = default;
    std::map<unsigned, SNode> m_nodes;
    unsigned m_nextId = 1;
    friend class CTestGenTreeItem;
};

// The tree most tests of the generic tree use:
// root
//  +- Beta -- B1 -- B11 -- B111
//  +- Alpha -- A1
//  +- Gamma (no children)
struct SGenTreeSample {
    std::shared_ptr<CTestGenTree> model = CTestGenTree::Create(L"root");
    unsigned beta = model->Add(1, L"Beta");
    unsigned alpha = model->Add(1, L"Alpha");
    unsigned gamma = model->Add(1, L"Gamma");
    unsigned b1 = model->Add(beta, L"B1");
    unsigned b11 = model->Add(b1, L"B11");
    unsigned b111 = model->Add(b11, L"B111");
    unsigned a1 = model->Add(alpha, L"A1");
};

// The id of an item of CTestGenTree.
unsigned TestGenTreeId(const QBUI::CGenUITreeItemPtr& item);
