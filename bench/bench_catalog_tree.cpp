// Expanding a folder of 100,000 subfolders in the catalogue tree (the generic tree over the
// catalogue's item model, containers only) against the same generic tree over the small
// in-memory test model with the same names. Each iteration gives a fresh tree the model,
// opens the root (which inserts the folder's subfolders one level ahead) and expands the
// folder (which reads each subfolder's children). The children the item model read per
// iteration are given as a counter. The catalogue is saved and opened again before the
// timing, and each run expands once untimed.

#include "bench/support/BenchSupport.h"
#include "bench/support/BenchWidgetMain.h"
#include "model/filters/CVQISFilterFoldingTypeImpl.h"
#include "testsupport/catalog/ItemCatalogFixture.h"
#include "testsupport/uifw/CTestGenTree.h"
#include "uifw/widgets/tree/CGenTreeCtrlMFCImpl.h"
#include "views/nav/trees/CGenUITreeISImpl.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

using namespace QBUI;

namespace {

const std::size_t kSubfolders = qbbench::Scaled(100000);

std::wstring SubfolderName(std::size_t i)
{
    std::wstring digits = std::to_wstring(i);
    return L"Folder " + std::wstring(6 - std::min<std::size_t>(6, digits.size()), L'0') + digits;
}

// The containers-only filter, counting the children it is asked about.
class CCountingFilter : public CVQISFilterI {
public:
    bool Accept(const CVQISPtr& item) override
    {
        ++asked;
        return m_inner.Accept(item);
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

} // namespace

int main(int argc, char** argv)
{
    return qbbench::RunWidgetBenchmarks(argc, argv);
}
