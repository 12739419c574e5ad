// Expanding a folder of 100,000 subfolders in the catalogue tree (the generic tree over the
// catalogue's item model, containers only) against the same generic tree over the small
// in-memory test model with the same names. Each iteration gives a fresh tree the model,
// opens the root and expands the folder (which reads its subfolders, judged by kind, and
// their buttons). The children the item model read per
// iteration are given as a counter. The catalogue is saved and opened again before the
// timing, and each run expands once untimed.
//
// And the open of a catalogue of 100,000 or 1,000,000 items as the user waits for it: the
// catalogue opened with the real items module and its tree made as the catalogue's tree view
// makes it (containers only, the root expanded), shown and drawn. See BM_CatalogueOpenWithTree.

#include "bench/support/BenchSupport.h"
#include "bench/support/BenchTreeCatalogue.h"
#include "bench/support/BenchWidgetMain.h"
#include "catalog/items/CISCacheBase.h"
#include "model/filters/CVQISFilterFoldingTypeImpl.h"
#include "testsupport/catalog/ItemCatalogFixture.h"
#include "testsupport/uifw/CTestGenTree.h"
#include "uifw/widgets/tree/CGenTreeCtrlMFCImpl.h"
#include "views/nav/trees/CGenUITreeISImpl.h"
#include "views/nav/trees/CGenUITreeItemISImpl.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

using namespace QBUI;

namespace {

const std::size_t kSubfolders = qbbench::Scaled(100000);

using qbbench::SubfolderName;

// The containers-only filter, counting the children it is asked about (by kind or item).
class CCountingFilter : public CVQISFilterI {
public:
    bool Accept(const CVQISPtr& item) override
    {
        ++asked;
        return m_inner.Accept(item);
    }
    int AcceptDrivers(const std::vector<CVQISPDPtr>& drivers) override
    {
        ++asked;
        return m_inner.AcceptDrivers(drivers);
    }
    std::size_t asked = 0;

private:
    CVQISFilterFoldingTypeImpl m_inner{true};
};

struct SCatalogFolder : ItemCatalogFixture {
    CVQISPtr folder;

    SCatalogFolder()
    {
        Create();
        folder = MakeFolder(Root(), L"Folders");
        for (std::size_t i = 0; i < kSubfolders; ++i)
            MakeFolder(folder, SubfolderName(i));
        // Stored and opened again, as the user opens a catalogue: the items come from the
        // file, and the expansions write nothing left over.
        const ULONGLONG id = folder->GetID();
        folder.reset();
        Save();
        Close();
        Open();
        if (Module()->GetIS(id, folder) != S_OK)
            folder.reset();
    }
};

SCatalogFolder& CatalogFolder()
{
    static SCatalogFolder folder;
    return folder;
}

// A fresh tree: the root opened (the folder's children inserted), then the folder expanded.
template <class Model, class Item>
void ExpandInFreshTree(const std::shared_ptr<Model>& model, const Item& root, const Item& folder)
{
    CGenTreeCtrlMFCImpl tree;
    tree.resize(300, 400);
    tree.show();
    tree.InitImageList();
    tree.SetRootItem(model);
    tree.EnsureItemNode(root, true);
    tree.SelectItem(folder);
    QApplication::processEvents();
    benchmark::DoNotOptimize(tree.GetNodeCount());
}

void BM_CatalogTreeExpandFolder(benchmark::State& state)
{
    SCatalogFolder& catalog = CatalogFolder();
    const auto filter = std::make_shared<CCountingFilter>();
    const auto model = CGenUITreeISImpl::Create(catalog.Module());
    model->SetISFilter(catalog.Root(), filter);
    CGenUITreeItemPtr root;
    model->GetRootItem(root);
    CGenUITreeItemPtr folder;
    if (!model->GetItem(CGenUITreeISImpl::MakeTreeItemKey(catalog.folder->GetID()), folder)) {
        state.SkipWithError("the folder is not in the tree");
        return;
    }
    // One expansion before the timing, in both runs: the first pays for the heap's growth,
    // which the run after it would find done.
    ExpandInFreshTree(model, root, folder);
    filter->asked = 0;
    for (auto _ : state)
        ExpandInFreshTree(model, root, folder);
    state.counters["children_read_per_expansion"] =
        static_cast<double>(filter->asked) / static_cast<double>(state.iterations());
    state.counters["subfolders"] = static_cast<double>(kSubfolders);
}
BENCHMARK(BM_CatalogTreeExpandFolder)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_TestTreeExpandFolder(benchmark::State& state)
{
    const auto model = CTestGenTree::Create(L"My Catalog");
    const unsigned folder = model->Add(1, L"Folders");
    for (std::size_t i = 0; i < kSubfolders; ++i)
        model->Add(folder, SubfolderName(i));
    const CGenUITreeItemPtr root = model->Item(1);
    const CGenUITreeItemPtr folderItem = model->Item(folder);
    ExpandInFreshTree(model, root, folderItem);
    model->getChildrenCalls = 0;
    for (auto _ : state)
        ExpandInFreshTree(model, root, folderItem);
    state.counters["children_calls_per_expansion"] =
        static_cast<double>(model->getChildrenCalls) / static_cast<double>(state.iterations());
    state.counters["subfolders"] = static_cast<double>(kSubfolders);
}
BENCHMARK(BM_TestTreeExpandFolder)->Unit(benchmark::kMillisecond)->Iterations(5);

// The catalogue tree as it was before it read children only on expansion: every node it
// inserts reads its children (each loaded) to answer its expand button.
class CLoadAheadTree : public CGenUITreeI, public std::enable_shared_from_this<CLoadAheadTree> {
public:
    CLoadAheadTree(std::shared_ptr<CGenUITreeISImpl> inner, CVQISFilterPtr filter)
        : m_inner(std::move(inner)), m_filter(std::move(filter))
    {
    }
    CGenUITreeItemPtr Wrap(const CGenUITreeItemPtr& item);
    static CGenUITreeItemPtr Unwrap(const CGenUITreeItemPtr& item);

    void GetRootItem(CGenUITreeItemPtr& item) override
    {
        m_inner->GetRootItem(item);
        item = Wrap(item);
    }
    bool GetItem(const SGenTreeKey& key, CGenUITreeItemPtr& item) override
    {
        const bool found = m_inner->GetItem(key, item);
        item = found ? Wrap(item) : nullptr;
        return found;
    }
    bool CanRename(const CGenUITreeItemPtr& item) override { return m_inner->CanRename(Unwrap(item)); }
    void ShowContextMenu(const CGenUITreeItemPtr&, void*, SPoint) override {}
    int Compare(const CGenUITreeItemPtr& a, const CGenUITreeItemPtr& b) override
    {
        return m_inner->Compare(Unwrap(a), Unwrap(b));
    }
    const std::shared_ptr<CGenUITreeISImpl>& Inner() const { return m_inner; }
    const CVQISFilterPtr& Filter() const { return m_filter; }

private:
    std::shared_ptr<CGenUITreeISImpl> m_inner;
    CVQISFilterPtr m_filter;
};

class CLoadAheadItem : public CGenUITreeItemI {
public:
    CLoadAheadItem(std::shared_ptr<CLoadAheadTree> tree, CGenUITreeItemPtr inner)
        : m_tree(std::move(tree)), m_inner(std::move(inner))
    {
    }
    const CGenUITreeItemPtr& Inner() const { return m_inner; }

    void GetKey(SGenTreeKey& key) override { m_inner->GetKey(key); }
    void GetText(std::wstring& text) override { m_inner->GetText(text); }
    bool Rename(const std::wstring& text) override { return m_inner->Rename(text); }
    ImagePtr GetIcon() override { return m_inner->GetIcon(); }
    int GetOverlay() override { return m_inner->GetOverlay(); }
    // Each child loaded by itself and then filtered.
    void GetChildren(std::vector<CGenUITreeItemPtr>& children) override
    {
        std::vector<CGenUITreeItemPtr> found;
        const CVQISPtr item = static_cast<CGenUITreeItemISImpl&>(*m_inner).ReadItem();
        const auto& source = m_tree->Inner()->GetSource();
        for (const ULONGLONG id : item->GetChildIDs()) {
            CVQISPtr child;
            if (SUCCEEDED(source->GetIS(id, child)) && child && m_tree->Filter()->Accept(child))
                found.push_back(m_tree->Wrap(std::make_shared<CGenUITreeItemISImpl>(
                    std::weak_ptr<CGenUITreeISImpl>(m_tree->Inner()), id, m_tree->Filter(), child)));
        }
        children = std::move(found);
    }
    void GetParent(CGenUITreeItemPtr& parent) override
    {
        m_inner->GetParent(parent);
        parent = parent ? m_tree->Wrap(parent) : nullptr;
    }
    void GetTree(CGenUITreePtr& tree) override { tree = m_tree; }

private:
    std::shared_ptr<CLoadAheadTree> m_tree;
    CGenUITreeItemPtr m_inner;
};

CGenUITreeItemPtr CLoadAheadTree::Wrap(const CGenUITreeItemPtr& item)
{
    return item ? std::make_shared<CLoadAheadItem>(shared_from_this(), item) : nullptr;
}

CGenUITreeItemPtr CLoadAheadTree::Unwrap(const CGenUITreeItemPtr& item)
{
    const auto* wrapped = dynamic_cast<CLoadAheadItem*>(item.get());
    return wrapped ? wrapped->Inner() : item;
}

// arg 0: items (100,000 or 1,000,000); arg 1: shape (0 wide, 1 deep); arg 2: 0 the tree as
// the program has it, 1 the tree that loads every node's children ahead (the old way). Each
// round opens the catalogue, makes the tree (containers only, the root expanded, as the
// catalogue's tree view opens), shows and draws it; the close is not timed. Counters: the
// items the module loaded from the file per open, the resident memory after the open (VmRSS)
// and the process's peak (VmHWM), in MB.
void BM_CatalogueOpenWithTree(benchmark::State& state)
{
    const auto shape = static_cast<qbbench::ETreeShape>(state.range(1));
    const bool loadAhead = state.range(2) != 0;
    const auto cached = qbbench::CachedTreeCatalogue(shape, qbbench::Scaled(static_cast<std::size_t>(state.range(0))));
    ItemCatalogFixture catalog;
    std::filesystem::copy_file(cached, catalog.Path(), std::filesystem::copy_options::overwrite_existing);
    double loads = 0, rss = 0;
    for (auto _ : state) {
        catalog.Open();
        if (!catalog.Catalog()) {
            state.SkipWithError("the catalogue does not open");
            return;
        }
        const auto before = catalog.Module()->GetCache()->GetStats().misses;
        {
            CGenTreeCtrlMFCImpl tree;
            tree.resize(300, 600);
            tree.InitImageList();
            const auto filter = std::make_shared<CVQISFilterFoldingTypeImpl>(true);
            const auto items = CGenUITreeISImpl::Create(catalog.Module());
            items->SetISFilter(catalog.Root(), filter);
            CGenUITreePtr model = items;
            if (loadAhead)
                model = std::make_shared<CLoadAheadTree>(items, filter);
            tree.SetRootItem(model);
            CGenUITreeItemPtr root;
            model->GetRootItem(root);
            tree.EnsureItemNode(root, true);
            tree.SelectItem(root);
            tree.show();
            QApplication::processEvents();
            benchmark::DoNotOptimize(tree.GetNodeCount());
            state.PauseTiming();
            loads += static_cast<double>(catalog.Module()->GetCache()->GetStats().misses - before);
            rss = qbbench::StatusMB("VmRSS");
        }
        catalog.Close();
        state.ResumeTiming();
    }
    state.counters["items_loaded_per_open"] = loads / static_cast<double>(state.iterations());
    state.counters["rss_mb"] = rss;
    state.counters["hwm_mb"] = qbbench::StatusMB("VmHWM");
}
BENCHMARK(BM_CatalogueOpenWithTree)
    ->ArgNames({"items", "deep", "load_ahead"})
    ->Args({100000, 0, 0})
    ->Args({100000, 0, 1})
    ->Args({100000, 1, 0})
    ->Args({100000, 1, 1})
    ->Args({1000000, 0, 0})
    ->Args({1000000, 0, 1})
    ->Args({1000000, 1, 0})
    ->Args({1000000, 1, 1})
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return qbbench::RunWidgetBenchmarks(argc, argv);
}
