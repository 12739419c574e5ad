// The item lists over a folder of 1,000,000 files: 100 page scrolls of the list display
// (details) against a bare QTableView over a plain table model of the same precomputed
// strings, and sorting by size and by name through the row source against the same items
// loaded through the item module and sorted by std::sort with the same comparer. The row
// source's memory per row is given as a counter.

#include "bench/support/BenchSupport.h"
#include "bench/support/BenchWidgetMain.h"
#include "model/attrinfo/CVQAttrInfoProvidersMap.h"
#include "model/coreobjects/CoreObjectPools.h"
#include "model/displayfields/CVQCoreTables.h"
#include "model/displayfields/DisplayFieldRegistration.h"
#include "testsupport/app/ItemListModels.h"
#include "testsupport/services/ItemListCatalog.h"
#include "views/list/displays/CVQISListCtrlWrapperLV.h"
#include "views/list/rows/CISListDataAccessISImpl.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>
#include <QTreeView>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

using namespace QBUI;

namespace {

const std::size_t kFiles = qbbench::Scaled(1000000);
constexpr int kPages = 100;
constexpr int kNameField = 1;
constexpr int kSizeField = 3;

// The resident memory of the process in bytes.
long long ResidentBytes()
{
    std::ifstream statm("/proc/self/statm");
    long long pages = 0;
    long long resident = 0;
    statm >> pages >> resident;
    return resident * 4096;
}

// The owning view of the display: it answers the row count of its rows.
class CBenchView : public CISListViewCallbackI {
public:
    const SISListColumnSet& GetColumnSet() override { return columnSet; }
    void ShowRowContextMenu(const SISKey&, const QPoint&) override {}
    bool OnKeyDown(int, int, Qt::KeyboardModifiers) override { return false; }
    void ShowHeaderMenu(const QPoint&) override {}
    void OnSortChanged(int, bool) override {}
    void SetViewMode(UINT) override {}
    UINT GetViewMode() override { return kViewModeDetails; }
    unsigned GetRowCount() override { return rows ? rows->GetRowCount() : 0; }
    void OnSelectionChanged() override {}
    bool CanRename(const SISKey&) override { return false; }
    void Rename(const SISKey&, const std::wstring&) override {}
    void ExecuteDisplayCommand(UINT) override {}
    void UpdateDisplayCommandUI(UINT, bool& enabled, bool& checked) override { enabled = checked = false; }
    void OnDefaultAction() override {}
    void OnRButtonDown(const QPoint&) override {}

    SISListColumnSet columnSet;
    CISListDataAccessPtr rows;
};

// The catalogue with the folder of files, opened by the application's models, and the row
// source over the folder (every item loaded by its first sort, by name).
struct SFolder : ItemCatalogFixture {
    CItemListModels models;
    SISKey folder;
    SISKeyArray files;
    std::shared_ptr<CISListDataAccessISImpl> rows;
    long long rowBytes = 0;
    // Rows whose item could not be loaded: none, or the figures measure failures.
    std::size_t unloaded = 0;

    SFolder() : ItemCatalogFixture(std::vector<GUID>{})
    {
        SetRCDllFolder(QB_DATA_DIR L"/rcdll");
        RegisterISAttributes();
        RegisterAttrFormatters();
        RegisterReportTestDrivers();
        GetCoreTables().CreateMembers();
        RegisterDisplayFields();
        models.catalog->CreateCatalog(Path());
        models.executor->RunPending();
        Adopt(models.catalog->GetCatalog());
        folder = BuildFolderOfFiles(*this, static_cast<int>(kFiles), &files);
        // The files' test driver is no driver of the program and does not enter the providers
        // map by itself, as those do when they are made: without it there, the items that left
        // the item module's cache would not load again from the file.
        const CVQISPDPtr driver = GetISPDPool().GetByName(L"DrvTestReportFile");
        GetAttrInfoProvidersMap();
        CVQEvent<CAttrInfoProviderCreatedEvt>::Fire(CAttrInfoProviderCreatedEvt{driver.get()});
        CVQISPtr item;
        Module()->GetIS(static_cast<ULONGLONG>(folder.id), item);
        const long long before = ResidentBytes();
        rows = std::make_shared<CISListDataAccessISImpl>(SISListDataEnv{models.catalog, nullptr, nullptr});
        rows->LoadColumns();
        rows->SetFolder(item);
        rowBytes = (ResidentBytes() - before) / static_cast<long long>(std::max<std::size_t>(1, kFiles));
        for (unsigned row = 0; row < rows->GetRowCount(); ++row)
            unloaded += rows->GetItem(row) ? 0 : 1;
    }
    ~SFolder() { Forget(); }
};

SFolder& Folder()
{
    static SFolder folder;
    return folder;
}

bool AllLoaded(benchmark::State& state)
{
    if (Folder().unloaded == 0)
        return true;
    state.SkipWithError("items of the folder could not be loaded");
    return false;
}

// A plain table of strings.
class CStringTable : public QAbstractTableModel {
public:
    CStringTable(std::vector<QString> cells, int columns) : m_cells(std::move(cells)), m_columns(columns) {}
    int rowCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : static_cast<int>(m_cells.size() / static_cast<std::size_t>(m_columns));
    }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : m_columns; }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role != Qt::DisplayRole)
            return {};
        return m_cells[static_cast<std::size_t>(index.row()) * static_cast<std::size_t>(m_columns) + static_cast<std::size_t>(index.column())];
    }

private:
    std::vector<QString> m_cells;
    int m_columns;
};

// Scrolls down by pages from the first row of the page, painting each page at once.
void ScrollPages(QAbstractItemView& view, int firstPage)
{
    QScrollBar* bar = view.verticalScrollBar();
    const int step = std::max(1, bar->pageStep());
    for (int page = 0; page < kPages; ++page) {
        bar->setValue(std::min(bar->maximum(), (firstPage + page) * step));
        view.viewport()->repaint();
    }
}

// Each iteration scrolls through pages not shown before, so that every cell is formatted
// by the row source for the first time.
void BM_ListDisplayPageScrolls(benchmark::State& state)
{
    SFolder& folder = Folder();
    if (!AllLoaded(state))
        return;
    CBenchView view;
    view.rows = folder.rows;
    CVQISListCtrlWrapperLV display(nullptr, &view, nullptr);
    display.InitialiseDisplay(nullptr);
    display.AttachDataAccess(folder.rows);
    display.Reload();
    display.resize(900, 700);
    display.show();
    QApplication::processEvents();
    int firstPage = 0;
    for (auto _ : state) {
        ScrollPages(*display.GetDetailsControl(), firstPage);
        firstPage += kPages;
    }
    state.counters["rows"] = static_cast<double>(folder.rows->GetRowCount());
    state.counters["bytes_per_row"] = static_cast<double>(folder.rowBytes);
    state.counters["row_height"] = display.GetDetailsControl()->sizeHintForRow(0);
    display.DetachDataAccess();
}
BENCHMARK(BM_ListDisplayPageScrolls)->Unit(benchmark::kMillisecond)->Iterations(5);

// The same cells, formatted before, in a bare table with the same columns and size.
void BM_PlainTablePageScrolls(benchmark::State& state)
{
    SFolder& folder = Folder();
    if (!AllLoaded(state))
        return;
    // The list display over the rows gives the table its columns, their widths and the
    // height of a row, so that both draw the same cells in the same places.
    CBenchView view;
    view.rows = folder.rows;
    CVQISListCtrlWrapperLV layout(nullptr, &view, nullptr);
    layout.InitialiseDisplay(nullptr);
    layout.AttachDataAccess(folder.rows);
    layout.Reload();
    QTreeView* details = layout.GetDetailsControl();
    QHeaderView* header = details->header();
    std::vector<int> columnIds;
    std::vector<int> widths;
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        int id = 0;
        if (!header->isSectionHidden(logical) && layout.GetColumnID(logical, id)) {
            columnIds.push_back(id);
            widths.push_back(header->sectionSize(logical));
        }
    }
    const int rowHeight = details->sizeHintForRow(0);
    layout.DetachDataAccess();
    const auto columns = static_cast<int>(columnIds.size());
    std::vector<QString> cells;
    cells.reserve(folder.rows->GetRowCount() * columnIds.size());
    for (unsigned row = 0; row < folder.rows->GetRowCount(); ++row) {
        for (int id : columnIds)
            cells.push_back(QString::fromStdWString(folder.rows->GetCellText(row, id)));
    }
    CStringTable model(std::move(cells), columns);
    QTableView table;
    table.setModel(&model);
    table.verticalHeader()->hide();
    // The details list draws no grid either.
    table.setShowGrid(false);
    table.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table.verticalHeader()->setMinimumSectionSize(1);
    if (rowHeight > 0)
        table.verticalHeader()->setDefaultSectionSize(rowHeight);
    for (std::size_t column = 0; column < widths.size(); ++column)
        table.horizontalHeader()->resizeSection(static_cast<int>(column), widths[column]);
    table.resize(900, 700);
    table.show();
    QApplication::processEvents();
    int firstPage = 0;
    for (auto _ : state) {
        ScrollPages(table, firstPage);
        firstPage += kPages;
    }
    state.counters["columns"] = columns;
    state.counters["row_height"] = rowHeight;
}
BENCHMARK(BM_PlainTablePageScrolls)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_RowSourceSort(benchmark::State& state)
{
    SFolder& folder = Folder();
    if (!AllLoaded(state))
        return;
    const int field = static_cast<int>(state.range(0));
    bool ascending = false;
    for (auto _ : state) {
        folder.rows->Sort(field, ascending);
        ascending = !ascending;
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * folder.rows->GetRowCount()));
}
BENCHMARK(BM_RowSourceSort)->Arg(kSizeField)->Arg(kNameField)->Unit(benchmark::kMillisecond);

// The items loaded once through the item module; each iteration sorts a copy of them.
void BM_ModuleItemsStdSort(benchmark::State& state)
{
    SFolder& folder = Folder();
    const SVQISPropDispInfo* info = nullptr;
    if (!GetCoreTables().GetDispInfoStorage()->Find(static_cast<int>(state.range(0)), info) || !info || !info->comparer) {
        state.SkipWithError("no comparer for the field");
        return;
    }
    std::vector<CVQISPtr> items;
    items.reserve(folder.files.size());
    for (const SISKey& key : folder.files) {
        CVQISPtr item;
        if (FAILED(folder.Module()->GetIS(static_cast<ULONGLONG>(key.id), item)) || !item) {
            state.SkipWithError("an item could not be loaded");
            return;
        }
        items.push_back(std::move(item));
    }
    bool ascending = false;
    for (auto _ : state) {
        std::vector<CVQISPtr> sorted = items;
        std::sort(sorted.begin(), sorted.end(), [&](const CVQISPtr& a, const CVQISPtr& b) {
            const int order = info->comparer->Compare(a, b);
            return ascending ? order < 0 : order > 0;
        });
        benchmark::DoNotOptimize(sorted.data());
        ascending = !ascending;
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * items.size()));
}
BENCHMARK(BM_ModuleItemsStdSort)->Arg(kSizeField)->Arg(kNameField)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return qbbench::RunWidgetBenchmarks(argc, argv);
}
