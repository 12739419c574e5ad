// The report display over 1,000,000 rows: 100 page scrolls and a sort by name through a header
// click, against a bare QTreeView over a plain table model of the same strings sorted the same
// way (at most 1.5 times); and grouping 100,000 rows by type through the group-by box against
// std::stable_sort of the same rows by the type text (at most 2 times). Preview lines are
// switched off for the scrolls so that both views show the same rows per page.

#include "support/BenchSupport.h"
#include "support/BenchWidgetMain.h"

#include "core/resources/VQResources.h"
#include "model/attrinfo/AttrInfoRegistration.h"
#include "model/displayfields/CVQCoreTables.h"
#include "model/displayfields/DisplayFieldRegistration.h"
#include "model/item/CVQISImpl.h"
#include "views/list/columns/ISListColumnTable.h"
#include "views/list/displays/CVQISListCtrlWrapperReport.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QTreeView>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

namespace {

// Both contenders draw on the same generated rows. CBenchRows keeps the texts in generation order
// and sorts an index over them; MakeReport puts it behind the report display, with CBenchView as
// the callback that passes sort requests back to it. CPlainModel copies those texts for the bare
// tree and sorts an index of its own. Each benchmark function builds its data, and its window if
// it has one, before its timing loop, so the loops measure work on rows that already exist.
constexpr int kColumns = 6;
constexpr int kTypes = 20;

// Multiplying and reducing modulo the prime 1000003 gives distinct names for every i below
// 1000003, so name sorts have no ties there. For example 0, 1, 2 and 3 give the numbers 0, 427799,
// 855598 and 283394.
std::wstring NameOf(std::size_t i)
{
    // Not in key order, so that a sort moves rows.
    const std::size_t scrambled = (i * 2654435761u) % 1000003u;
    return L"File " + std::to_wstring(scrambled) + L".dat";
}
// Cycles through kTypes texts, so 3 and 23 both give "Type 3". The number is not padded, so in
// text order "Type 10" comes before "Type 2".
std::wstring TypeOf(std::size_t i) { return L"Type " + std::to_wstring(i % kTypes); }

// A row source over precomputed texts: the name for column 1, the type for 2, the row number
// for the others; items made up front.
class CBenchRows : public QBUI::CISListDataAccessI {
public:
    CBenchRows(std::size_t n, bool items)
    {
        m_names.reserve(n);
        m_types.reserve(n);
        for (std::size_t i = 0; i < n; ++i) {
            m_names.push_back(NameOf(i));
            m_types.push_back(TypeOf(i));
            m_others.push_back(std::to_wstring(i));
            // The id is the generation index plus one, the same id that GetItemKey reports for the
            // row. Without items GetItem returns null and the rows are known by key and text
            // alone.
            if (items) {
                auto item = std::make_shared<CVQISImpl>();
                item->SetID(i + 1);
                m_items.push_back(std::move(item));
            }
        }
        m_order.resize(n);
        std::iota(m_order.begin(), m_order.end(), 0u);
        // The identity order is its own inverse, so a plain copy is a correct row lookup until the
        // first sort.
        m_rowOf = m_order;
        m_images.CreateList(16, 16, 0);
    }

    void LoadColumns() override {}
    unsigned GetRowCount() const override { return static_cast<unsigned>(m_order.size()); }
    // The row is not range-checked here, so it must be below GetRowCount().
    CVQISPtr GetItem(unsigned row) override { return m_items.empty() ? nullptr : m_items[m_order[row]]; }
    bool GetItemKey(unsigned row, SISKey& key) const override
    {
        if (row >= m_order.size())
            return false;
        // The key follows the generation index, not the position on screen, so a row keeps its key
        // when a sort moves it.
        key = SISKey(static_cast<LONGLONG>(m_order[row]) + 1, 0);
        return true;
    }
    void ResetRow(unsigned) override {}
    int FindRow(const SISKey& key) const override
    {
        // The range test comes before the subtraction and the cast, so an id of 0 or below never
        // becomes a huge index. The answer is read from m_rowOf without a search.
        return key.id >= 1 && key.id <= static_cast<LONGLONG>(m_rowOf.size()) ? static_cast<int>(m_rowOf[static_cast<std::size_t>(key.id - 1)]) : -1;
    }
    int GetImageIndex(unsigned, int) override { return -1; }
    int GetOverlayIndex(unsigned) override { return 0; }
    CIndexedImageList& GetImageList(int) override { return m_images; }
    const QBUI::CISOverlayManager* GetOverlayManager(int) const override { return nullptr; }
    // Returns a reference into vectors that are not changed after construction, so it stays valid
    // across sorts. The number shown for the other columns is the generation index and travels
    // with its row.
    const std::wstring& GetCellText(unsigned row, int columnId) override
    {
        const unsigned i = m_order[row];
        return columnId == 1 ? m_names[i] : columnId == 2 ? m_types[i] : m_others[i];
    }
    void Sort(int columnId, bool ascending) override
    {
        m_sort = columnId;
        m_ascending = ascending;
        // Only the indices move, never the strings. Descending order swaps the operands instead of
        // negating the result, because a negated comparison would call equal names less than each
        // other, which std::sort forbids.
        std::sort(m_order.begin(), m_order.end(), [this, ascending](unsigned a, unsigned b) {
            return ascending ? m_names[a] < m_names[b] : m_names[b] < m_names[a];
        });
        // Rebuilds the inverse after the order has changed; without it FindRow would give the rows
        // from before the sort. An order of {2, 0, 1} yields m_rowOf {1, 2, 0}, so key 3, index 2,
        // is found at row 0.
        for (std::size_t r = 0; r < m_order.size(); ++r)
            m_rowOf[m_order[r]] = static_cast<unsigned>(r);
    }
    bool GetSort(int& columnId, bool& ascending) const override
    {
        columnId = m_sort;
        ascending = m_ascending;
        return m_sort != -1;
    }
    void RemoveItems(const SISKeyArray&) override {}

    const std::vector<std::wstring>& Names() const { return m_names; }
    const std::vector<std::wstring>& Types() const { return m_types; }

private:
    std::vector<std::wstring> m_names;
    std::vector<std::wstring> m_types;
    std::vector<std::wstring> m_others;
    std::vector<CVQISPtr> m_items;
    // Maps a row to its generation index. It stays a permutation of all indices, and m_rowOf must
    // be its exact inverse.
    std::vector<unsigned> m_order;
    std::vector<unsigned> m_rowOf;
    CIndexedImageList m_images;
    // -1 means that no sort has been asked for yet, which GetSort reports by returning false.
    int m_sort = -1;
    bool m_ascending = true;
};

class CBenchView : public QBUI::CISListViewCallbackI {
public:
    const QBUI::SISListColumnSet& GetColumnSet() override { return m_set; }
    void ShowRowContextMenu(const SISKey&, const QPoint&) override {}
    bool OnKeyDown(int, int, Qt::KeyboardModifiers) override { return false; }
    void ShowHeaderMenu(const QPoint&) override {}
    // Runs the sort synchronously, so its cost falls inside whatever triggered the request. It
    // needs rows to be set, which MakeReport does before it creates the display.
    void OnSortChanged(int columnId, bool ascending) override { rows->Sort(columnId, ascending); }
    void SetViewMode(UINT) override {}
    UINT GetViewMode() override { return QBUI::kViewModeReport; }
    unsigned GetRowCount() override { return rows->GetRowCount(); }
    void OnSelectionChanged() override {}
    bool CanRename(const SISKey&) override { return false; }
    void Rename(const SISKey&, const std::wstring&) override {}
    void ExecuteDisplayCommand(UINT) override {}
    void UpdateDisplayCommandUI(UINT, bool&, bool&) override {}
    void OnDefaultAction() override {}
    void OnRButtonDown(const QPoint&) override {}

    std::shared_ptr<CBenchRows> rows;

private:
    QBUI::SISListColumnSet m_set;
};

// The same strings precomputed, sorted by a plain index.
class CPlainModel : public QAbstractTableModel {
public:
    // Converts the texts to QString up front, so that painting and sorting do no conversion. The
    // model keeps no reference to the rows afterwards.
    explicit CPlainModel(const CBenchRows& rows)
    {
        const std::size_t n = rows.Names().size();
        for (std::size_t i = 0; i < n; ++i) {
            m_names.push_back(QString::fromStdWString(rows.Names()[i]));
            m_types.push_back(QString::fromStdWString(rows.Types()[i]));
            m_others.push_back(QString::number(i));
        }
        m_order.resize(n);
        std::iota(m_order.begin(), m_order.end(), 0u);
    }
    // A valid parent has no children, which keeps the table flat when the tree view asks about a
    // row's descendants.
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : static_cast<int>(m_order.size()); }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : kColumns; }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role != Qt::DisplayRole)
            return {};
        const unsigned i = m_order[static_cast<std::size_t>(index.row())];
        // Columns count from 0 here, while CBenchRows takes column ids in which the name is 1.
        return index.column() == 0 ? m_names[i] : index.column() == 1 ? m_types[i] : m_others[i];
    }
    void SortByName(bool ascending)
    {
        std::sort(m_order.begin(), m_order.end(), [this, ascending](unsigned a, unsigned b) {
            return ascending ? m_names[a] < m_names[b] : m_names[b] < m_names[a];
        });
        // The number of rows is unchanged, so the sort is announced as new contents in every cell,
        // and the view keeps its rows and scroll range.
        emit dataChanged(index(0, 0), index(rowCount() - 1, kColumns - 1));
    }

private:
    std::vector<QString> m_names;
    std::vector<QString> m_types;
    std::vector<QString> m_others;
    std::vector<unsigned> m_order;
};

void ScrollPages(QTreeView& tree, int pages)
{
    QScrollBar* bar = tree.verticalScrollBar();
    for (int page = 0; page < pages; ++page) {
        // The scroll bar clamps the value to its maximum, so once the end is reached further pages
        // stay on the last one.
        bar->setValue(bar->value() + bar->pageStep());
        // repaint() paints at once, whereas update() would let several pages merge into one paint
        // event.
        tree.viewport()->repaint();
    }
}

// Emits the header's own signals, press before click as with a real mouse, so connected slots run
// without any mouse event being made.
void ClickHeader(QHeaderView& header, int logical)
{
    emit header.sectionPressed(logical);
    emit header.sectionClicked(logical);
}

std::size_t Rows() { return qbbench::Scaled(1000000); }
std::size_t GroupRows() { return qbbench::Scaled(100000); }

// Members are destroyed in reverse order, so the display goes before the view whose address it was
// given. The struct lives on the heap, which keeps that address fixed when the pointer is
// returned.
struct SReport {
    CBenchView view;
    std::unique_ptr<QBUI::CVQISListCtrlWrapperReport> display;
};

std::unique_ptr<SReport> MakeReport(std::size_t n, bool items)
{
    auto report = std::make_unique<SReport>();
    report->view.rows = std::make_shared<CBenchRows>(n, items);
    report->display = std::make_unique<QBUI::CVQISListCtrlWrapperReport>(nullptr, &report->view, nullptr, nullptr);
    report->display->InitialiseDisplay();
    report->display->AttachDataAccess(report->view.rows);
    report->display->Reload();
    report->display->resize(800, 600);
    report->display->show();
    // Handles the pending show and layout events now, so that they do not fall into the first
    // timed iteration.
    QApplication::processEvents();
    return report;
}

void BM_ReportScrollAndSort(benchmark::State& state)
{
    auto report = MakeReport(Rows(), false);
    report->display->ExecuteCommand(237);  // no preview lines
    QTreeView& tree = *report->display->GetReport()->Tree();
    int name = -1;
    // Turns column id 1, the name, into the index that the header signals expect.
    report->display->GetColumnsManager().GetColumnIndex(1, name);
    for (auto _ : state) {
        // Starts each iteration from the top, so that every one scrolls over the same range of
        // positions.
        tree.verticalScrollBar()->setValue(0);
        ScrollPages(tree, 100);
        ClickHeader(*tree.header(), name);
        tree.viewport()->repaint();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * Rows()));
}
BENCHMARK(BM_ReportScrollAndSort)->Unit(benchmark::kMillisecond);

void BM_PlainTreeScrollAndSort(benchmark::State& state)
{
    CBenchRows rows(Rows(), false);
    CPlainModel model(rows);
    QTreeView tree;
    // Lets the tree take one row's height for all, instead of measuring rows one by one.
    tree.setUniformRowHeights(true);
    tree.setRootIsDecorated(false);
    tree.setModel(&model);
    tree.resize(800, 600);
    tree.show();
    QApplication::processEvents();
    bool ascending = false;
    for (auto _ : state) {
        tree.verticalScrollBar()->setValue(0);
        ScrollPages(tree, 100);
        // Flipped before use, so the first sort is ascending and each later one has to reverse the
        // order left by the last.
        ascending = !ascending;
        model.SortByName(ascending);
        // Only moves the arrow: sorting is not enabled on this tree, so the header does not sort
        // the model a second time.
        tree.header()->setSortIndicator(0, ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
        tree.viewport()->repaint();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * Rows()));
}
BENCHMARK(BM_PlainTreeScrollAndSort)->Unit(benchmark::kMillisecond);

void BM_ReportGroupByType(benchmark::State& state)
{
    auto report = MakeReport(GroupRows(), true);
    QBUI::CReportCtrl& control = *report->display->GetReport();
    int type = -1;
    report->display->GetColumnsManager().GetColumnIndex(2, type);
    // The group column is chosen before the loop, so the timed command has only to switch grouping
    // on.
    control.SetGroupColumn(type);
    for (auto _ : state) {
        report->display->ExecuteCommand(918);  // on: one record per row, grouped
        benchmark::DoNotOptimize(control.GetRowCount());
        state.PauseTiming();
        // The same command toggles the state, so it must run twice per iteration; otherwise every
        // second iteration would time the switching off.
        report->display->ExecuteCommand(918);  // off again
        state.ResumeTiming();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * GroupRows()));
}
BENCHMARK(BM_ReportGroupByType)->Unit(benchmark::kMillisecond);

void BM_StableSortByType(benchmark::State& state)
{
    CBenchRows rows(GroupRows(), false);
    const std::vector<std::wstring>& types = rows.Types();
    std::vector<unsigned> order(types.size());
    for (auto _ : state) {
        // Restores generation order each time, since otherwise later iterations would sort data
        // that is already sorted.
        std::iota(order.begin(), order.end(), 0u);
        std::stable_sort(order.begin(), order.end(), [&types](unsigned a, unsigned b) { return types[a] < types[b]; });
        benchmark::DoNotOptimize(order.data());
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * GroupRows()));
}
BENCHMARK(BM_StableSortByType)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return qbbench::RunWidgetBenchmarks(argc, argv, [] {
        // The folder is set before the resource modules are loaded. QB_DATA_DIR must be a string
        // literal, as it is joined to the wide one at compile time.
        SetRCDllFolder(QB_DATA_DIR L"/rcdll");
        LoadResourceModules();
        GetCoreTables().CreateMembers();
        RegisterISAttributes();
        RegisterDisplayFields();
    });
}
