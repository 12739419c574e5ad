// Expanding a node of 100,000 children in the generic tree against filling a
// QStandardItemModel with the same texts under an expanded item, and scrolling the expanded
// tree to its end: scrolling must not load anything more from the tree model.

#include "support/BenchSupport.h"
#include "support/BenchWidgetMain.h"
#include "uifw/widgets/tree/CGenTreeCtrlMFCImpl.h"

#include <QApplication>
#include <QScrollBar>
#include <QStandardItemModel>

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// root -> parent -> n leaves named "Item 000000", ...
class CFlatTree : public QBUI::CGenUITreeI, public std::enable_shared_from_this<CFlatTree> {
public:
    explicit CFlatTree(std::size_t n) : m_n(n) {}

    // Counts the GetChildren calls on all items of this tree. BM_GenTreeExpand compares it before
    // and after scrolling to see whether anything was loaded again.
    std::size_t childrenCalls = 0;

    static std::wstring TextOf(std::size_t i)
    {
        // Pads to six digits so that names sort as their numbers: 42 becomes "Item 000042". The
        // min keeps the unsigned subtraction from wrapping when there are more than six digits, so
        // 1234567 is written without padding.
        std::wstring digits = std::to_wstring(i);
        return L"Item " + std::wstring(6 - std::min<std::size_t>(6, digits.size()), L'0') + digits;
    }

    // A light handle made anew for each request: two items with the same id are different objects,
    // so identity lies in the id and not in the pointer. Each handle keeps the tree alive, while
    // the tree stores no handles, which avoids an ownership cycle.
    class CItem : public QBUI::CGenUITreeItemI {
    public:
        CItem(std::shared_ptr<CFlatTree> tree, std::uint32_t id) : m_tree(std::move(tree)), m_id(id) {}
        // Sets one word and leaves the others as the caller passed them; ExpandTree looks up the
        // parent with zeros in those.
        void GetKey(QBUI::SGenTreeKey& key) override { key.words[2] = m_id; }
        // Id 1 is the root, 2 the parent, and leaves start at 3, so leaf i has id i + 3 and id 3
        // reads "Item 000000".
        void GetText(std::wstring& text) override { text = m_id == 1 ? L"root" : m_id == 2 ? L"parent" : TextOf(m_id - 3); }
        bool Rename(const std::wstring& /*text*/) override { return false; }
        ImagePtr GetIcon() override { return nullptr; }
        int GetOverlay() override { return 0; }
        void GetChildren(std::vector<QBUI::CGenUITreeItemPtr>& children) override
        {
            // Counted before the id is looked at, so asking a leaf, which yields an empty list,
            // counts too.
            ++m_tree->childrenCalls;
            children.clear();
            if (m_id == 1) {
                children.push_back(m_tree->Item(2));
            } else if (m_id == 2) {
                children.reserve(m_tree->m_n);
                for (std::size_t i = 0; i < m_tree->m_n; ++i) {
                    children.push_back(m_tree->Item(static_cast<std::uint32_t>(i + 3)));
                }
            }
        }
        void GetParent(QBUI::CGenUITreeItemPtr& parent) override
        {
            parent = m_id == 1 ? nullptr : m_tree->Item(m_id == 2 ? 1 : 2);
        }
        void GetTree(QBUI::CGenUITreePtr& tree) override { tree = m_tree; }
        std::uint32_t Id() const { return m_id; }

    private:
        std::shared_ptr<CFlatTree> m_tree;
        std::uint32_t m_id;
    };

    // shared_from_this needs the tree to be owned by a shared_ptr already, so create it with
    // make_shared as ExpandTree does.
    QBUI::CGenUITreeItemPtr Item(std::uint32_t id) { return std::make_shared<CItem>(shared_from_this(), id); }

    void GetRootItem(QBUI::CGenUITreeItemPtr& item) override { item = Item(1); }
    bool GetItem(const QBUI::SGenTreeKey& key, QBUI::CGenUITreeItemPtr& item) override
    {
        // Valid ids run from 1 to n + 2: with n = 3, id 5 is the last leaf and 6 is refused. On
        // refusal item stays untouched.
        if (key.words[2] < 1 || key.words[2] >= m_n + 3) {
            return false;
        }
        item = Item(key.words[2]);
        return true;
    }
    bool CanRename(const QBUI::CGenUITreeItemPtr& /*item*/) override { return false; }
    void ShowContextMenu(const QBUI::CGenUITreeItemPtr& /*item*/, void* /*owner*/, SPoint /*point*/) override {}
    int Compare(const QBUI::CGenUITreeItemPtr& a, const QBUI::CGenUITreeItemPtr& b) override
    {
        // The casts are unchecked, so both items must come from a CFlatTree. Ordering by id is
        // also the order in which GetChildren lists the leaves.
        const auto x = static_cast<CItem&>(*a).Id();
        const auto y = static_cast<CItem&>(*b).Id();
        return x < y ? -1 : x > y ? 1 : 0;
    }

private:
    std::size_t m_n;
};

std::size_t Children() { return qbbench::Scaled(100000); }

// Members are destroyed in reverse order, so the control goes before this reference to its model.
struct SExpandedTree {
    std::shared_ptr<CFlatTree> model;
    std::unique_ptr<CGenTreeCtrlMFCImpl> tree;
};

// Builds, shows and expands a control in one go; the timed loop calls it whole, so creating the
// widget is part of the figure, as it is in FillStandardModel.
SExpandedTree ExpandTree(std::size_t n)
{
    SExpandedTree t{std::make_shared<CFlatTree>(n), std::make_unique<CGenTreeCtrlMFCImpl>()};
    t.tree->resize(300, 400);
    t.tree->show();
    t.tree->InitImageList();
    t.tree->SetRootItem(t.model);
    t.tree->SelectItem(t.model->Item(1));  // loads the parent's children
    t.tree->SelectItem(t.model->Item(2));  // the expansion measured
    // Handles the events still queued, so that layout and painting they cause fall inside the
    // measured time.
    QApplication::processEvents();
    benchmark::DoNotOptimize(t.tree->ItemModel().rowCount(t.tree->IndexOfNode(t.tree->FindNode(QBUI::SGenTreeKey{{0, 0, 2, 0}}))));
    return t;
}

void FillStandardModel(std::size_t n)
{
    // The model is declared before the view so that it outlives it. It owns the items appended to
    // it, so none is deleted by hand.
    QStandardItemModel model;
    QTreeView view;
    view.resize(300, 400);
    view.show();
    view.setModel(&model);
    auto* root = new QStandardItem(QStringLiteral("root"));
    model.appendRow(root);
    auto* parent = new QStandardItem(QStringLiteral("parent"));
    root->appendRow(parent);
    view.expand(root->index());
    // The root is already expanded but the parent is still collapsed here; the view opens it after
    // all rows are in.
    for (std::size_t i = 0; i < n; ++i) {
        parent->appendRow(new QStandardItem(QString::fromStdWString(CFlatTree::TextOf(i))));
    }
    view.expand(parent->index());
    QApplication::processEvents();
    benchmark::DoNotOptimize(model.rowCount(parent->index()));
}

// Each benchmark runs once untimed first: the first run of a process pays for growing the
// heap (page faults), which would otherwise land on whichever benchmark runs first.
void BM_GenTreeExpand(benchmark::State& state)
{
    const std::size_t n = Children();
    ExpandTree(n);
    for (auto _ : state) {
        SExpandedTree t = ExpandTree(n);

        state.PauseTiming();
        const std::size_t loaded = t.model->childrenCalls;
        // Goes to the end twice with event handling between, since handling events may change the
        // scroll range and leave the first maximum short of the end.
        t.tree->verticalScrollBar()->setValue(t.tree->verticalScrollBar()->maximum());
        QApplication::processEvents();
        t.tree->scrollToBottom();
        QApplication::processEvents();
        // The expected node count is the n leaves plus the root and the parent.
        if (t.model->childrenCalls != loaded || t.tree->GetNodeCount() != n + 2) {
            state.SkipWithError("scrolling loaded more from the tree model");
        }
        state.counters["loads_on_scroll"] = static_cast<double>(t.model->childrenCalls - loaded);
        // The control and its model are destroyed at the end of the loop body, after the clock
        // restarts, so teardown is timed here just as it is inside FillStandardModel.
        state.ResumeTiming();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * n));
}
BENCHMARK(BM_GenTreeExpand)->Unit(benchmark::kMillisecond);

void BM_StandardItemModelFill(benchmark::State& state)
{
    const std::size_t n = Children();
    FillStandardModel(n);
    for (auto _ : state) {
        FillStandardModel(n);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * n));
}
BENCHMARK(BM_StandardItemModelFill)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    return qbbench::RunWidgetBenchmarks(argc, argv);
}
