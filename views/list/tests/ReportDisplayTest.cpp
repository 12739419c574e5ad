// The report display: rows asked from the row source, the name alone editable, the selection
// walked by position cookies in both modes, what the control tells reaching the view, the
// records of the grouped mode sorted in a strict weak order even by a comparer that throws,
// and the small catalogue grouped with its preview lines.

#include "views/list/columns/CISListColumnsMenu.h"
#include "views/list/displays/CISRowTooltipWnd.h"
#include "views/list/displays/CVQISListCtrlWrapperReport.h"
#include "views/list/tests/ListTestCatalog.h"
#include "views/list/tests/TestListView.h"
#include "views/list/tests/TestRows.h"

#include "model/displayfields/CVQISPropDispInfoStorage.h"
#include "testsupport/model/CScanItemSourceTestDouble.h"
#include "testsupport/ui/WidgetShots.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QTreeView>

using namespace QBUI;

namespace {

// Rows whose items are plain items with the ids 1, 2, ... (the keys' ids).
class CItemRows : public CTestRows {
public:
    using CTestRows::CTestRows;
    // CTestRows answers null here, but CThrowingCompare calls GetID on what it is given, so the
    // sorting test needs real items.
    CVQISPtr GetItem(unsigned row) override { return MakeTestItem(row + 1); }
};

// Throws for every item whose id is a multiple of 3; compares the others by id modulo 5.
class CThrowingCompare : public CVQISFieldCompareI {
public:
    // Treating a throw as "equal" would break the order: 1 would equal 3 and 3 would equal 2, yet
    // 1 sorts before 2. A sort over this comparer therefore has to keep the throwing items apart
    // from the others.
    int Compare(const CVQISPtr& first, const CVQISPtr& second) override
    {
        if (first->GetID() % 3 == 0 || second->GetID() % 3 == 0)
            throw CVQError(E_FAIL, L"no value");
        // The remainders are cast before the subtraction, so the result can be negative: ids 7 and
        // 4 give 2 - 4 = -2. Ids 5 and 10 tie at 0.
        return static_cast<int>(first->GetID() % 5) - static_cast<int>(second->GetID() % 5);
    }
};

// The display is given the view's address, so view is declared first and outlives it. The view
// starts without rows; Attach, or a test that does its own set-up, hands the same source to both.
class ReportDisplayTest : public ListTestCatalog {
protected:
    void SetUp() override
    {
        ListTestCatalog::SetUp();
        LoadResourceModules();
    }
    // The view gets the rows before the display is initialised, because the display may ask its
    // view for the row count. A failing ASSERT in here leaves only this helper, and the test goes
    // on.
    void Attach(std::shared_ptr<CTestRows> source)
    {
        rows = std::move(source);
        view.rows = rows;
        display.InitialiseDisplay();
        ASSERT_EQ(display.AttachDataAccess(rows), S_OK);
        display.Reload();
        display.resize(600, 400);
        display.show();
        // Lets the show and the first paint happen now, so that the rows asked for are already
        // recorded when Attach returns.
        QApplication::processEvents();
    }
    // Follows the selection as a caller would: the cookie goes in, and the key and the next cookie
    // come out. With two rows selected the cookies read 1, 2, 0, where 0 is the end; with none the
    // list is just 0. The keys are appended to walked, which is not cleared here, so a test clears
    // it before a walk whose keys it compares.
    std::vector<int> Cookies()
    {
        std::vector<int> cookies{display.GetFirstSelectedPosition()};
        SISKey key;
        int cookie = cookies.front();
        while (display.GetNextSelectedItem(cookie, key)) {
            cookies.push_back(cookie);
            walked.push_back(key.id);
        }
        return cookies;
    }
    int ColumnOf(int columnId)
    {
        // An unknown id is recorded as a failure, but the test carries on with column -1.
        int column = -1;
        EXPECT_TRUE(display.GetColumnsManager().GetColumnIndex(columnId, column));
        return column;
    }

    CTestListView view;
    CVQISListCtrlWrapperReport display{nullptr, &view, nullptr, nullptr};
    std::shared_ptr<CTestRows> rows;
    std::vector<LONGLONG> walked;
};

TEST_F(ReportDisplayTest, OnlyNamesEditAndOnlyTheRowsOnScreenAreAsked)
{
    Attach(std::make_shared<CTestRows>(NumberedNames(100000)));
    // The set must not be empty before rbegin is dereferenced. Being ordered, its last element is
    // the highest row asked, so the next check bounds all of them.
    ASSERT_FALSE(rows->asked.empty());
    EXPECT_LT(*rows->asked.rbegin(), 40u);
    EXPECT_EQ(display.GetViewMode(), kViewModeReport);

    QBUI::CReportCtrl* report = display.GetReport();
    struct SCase {
        int columnId;
        bool canRename;
        bool opens;
    };
    // Only the first case opens an editor: the name column with renaming allowed. The last one is
    // the name column again with the view refusing. That is why exactly one rename is expected,
    // for row 4, whose key id is 5.
    const SCase cases[] = {{1, true, true}, {2, true, false}, {6, true, false}, {1, false, false}};
    for (const SCase& c : cases) {
        view.canRename = c.canRename;
        EXPECT_EQ(report->EditCell(4, ColumnOf(c.columnId)), c.opens) << c.columnId;
        if (report->IsEditing()) {
            auto* editor = report->Tree()->findChild<QLineEdit*>();
            ASSERT_NE(editor, nullptr);
            editor->setText(QStringLiteral("renamed"));
            QTest::keyClick(editor, Qt::Key_Return);
        }
    }
    ASSERT_EQ(view.renames.size(), 1u);
    EXPECT_EQ(view.renames[0].first.id, 5);
    EXPECT_EQ(view.renames[0].second, L"renamed");
    // The last case left renaming refused. With it allowed again, the two calls differ only in the
    // key: 8 has a row, 200000 lies beyond the 100000 rows.
    view.canRename = true;
    EXPECT_TRUE(display.EditLabel(SISKey(8, 0)));
    EXPECT_FALSE(display.EditLabel(SISKey(200000, 0)));
}

TEST_F(ReportDisplayTest, SelectedRowsAreWalkedByCookiesInBothModes)
{
    Attach(std::make_shared<CTestRows>(NumberedNames(10)));
    QBUI::CReportCtrl* report = display.GetReport();
    EXPECT_EQ(Cookies(), (std::vector<int>{0}));
    display.SetItemSelFocus(SISKey(2, 0), true, true);
    // Passing false here leaves the row of key 2 selected, so the walk meets two rows.
    display.SetItemSelFocus(SISKey(4, 0), false, true);
    EXPECT_EQ(Cookies(), (std::vector<int>{1, 2, 0}));

    display.ExecuteCommand(918);
    ASSERT_TRUE(display.IsGrouped());
    ASSERT_TRUE(report->IsGroupByBoxVisible());
    walked.clear();
    report->SetRowSelected(1, true);
    report->SetRowSelected(3, true);
    EXPECT_EQ(Cookies(), (std::vector<int>{1, 2, 0}));
    EXPECT_EQ(walked, (std::vector<LONGLONG>{2, 4}));

    // Grouped by the name, every row has a group row above it: keys count only items.
    report->SetGroupColumn(ColumnOf(1));
    // Ten different names make ten groups of one item, so even report rows are group rows and odd
    // ones items: row 3 holds key 2 and row 5 key 3. The names end in a single digit, so sorting
    // them as text keeps the order of the ids.
    ASSERT_EQ(report->GetRowCount(), 20);
    walked.clear();
    report->SetRowSelected(0, true);  // a group row
    report->SetRowSelected(3, true);
    report->SetRowSelected(5, true);
    EXPECT_EQ(Cookies(), (std::vector<int>{1, 2, 0}));
    EXPECT_EQ(walked, (std::vector<LONGLONG>{2, 3}));
    // The count includes the selected group row, while the walk above skipped it and gave two
    // keys.
    EXPECT_EQ(display.GetSelectedCount(), 3u);
    int first = -1;
    // The row returned is a place among the items, not a report row, and GetItemKeyAt takes the
    // same kind of place. Places run from 0 to 9 here although the report has 20 rows.
    ASSERT_TRUE(display.GetFirstSelectedRow(first));
    SISKey key;
    ASSERT_TRUE(display.GetItemKeyAt(first, key));
    EXPECT_EQ(key.id, 2);
    EXPECT_TRUE(display.GetItemKeyAt(9, key));
    EXPECT_EQ(key.id, 10);
    EXPECT_FALSE(display.GetItemKeyAt(10, key));
    // Report row 2 is a group row, so there is no focused item; row 3 is the item below it.
    report->SetFocusedRow(2);
    EXPECT_FALSE(display.GetFocusedItem(key));
    report->SetFocusedRow(3);
    ASSERT_TRUE(display.GetFocusedItem(key));
    EXPECT_EQ(key.id, 2);

    // Off again: the box goes, virtual rows come back.
    display.ExecuteCommand(918);
    EXPECT_FALSE(display.IsGrouped());
    EXPECT_FALSE(report->IsGroupByBoxVisible());
    EXPECT_TRUE(report->IsVirtual());
    EXPECT_EQ(report->GetRowCount(), 10);
}

TEST_F(ReportDisplayTest, WhatTheControlTellsReachesTheView)
{
    Attach(std::make_shared<CTestRows>(NumberedNames(30)));
    QBUI::CReportCtrl* report = display.GetReport();
    QTreeView* tree = report->Tree();
    const QPoint onRow = tree->visualRect(tree->model()->index(2, 0)).center();

    QContextMenuEvent onItem(QContextMenuEvent::Mouse, onRow, tree->viewport()->mapToGlobal(onRow));
    QApplication::sendEvent(tree->viewport(), &onItem);
    const QPoint empty(5, tree->viewport()->height() - 3);
    // With only three rows left, the point just above the viewport's lower edge lies below the
    // last one. The Reload further down restores the rows for the later steps.
    report->SetVirtualRows(3);
    QContextMenuEvent onNothing(QContextMenuEvent::Mouse, empty, tree->viewport()->mapToGlobal(empty));
    QApplication::sendEvent(tree->viewport(), &onNothing);
    // Both events were sent, but only the one on row 2 became a row menu, with key id 3.
    ASSERT_EQ(view.rowMenus.size(), 1u);
    EXPECT_EQ(view.rowMenus[0].first.id, 3);
    display.Reload();

    // A header click sorts through the view; the arrow follows the row source.
    QHeaderView* header = report->Header();
    const int size = ColumnOf(3);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(size) + 5, header->height() / 2));
    ASSERT_EQ(view.sorts.size(), 1u);
    // The click reaches the row source through the view's OnSortChanged, which passes the sort on.
    // UpdateSortIndicator can then place the arrow from what the source reports.
    EXPECT_EQ(view.sorts[0], std::make_pair(3, true));
    display.UpdateSortIndicator();
    EXPECT_EQ(header->sortIndicatorSection(), size);

    view.handleKeys = true;
    QTest::keyClick(tree, Qt::Key_Down);
    EXPECT_EQ(view.keys, (std::vector<int>{Qt::Key_Down}));
    // The point taken at the start still lies on row 2, because CTestRows::Sort only notes the
    // sort and moves no row.
    QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, onRow);
    EXPECT_EQ(view.defaultActions, 1);
    EXPECT_GT(view.selectionChanges, 0);

    // The header's menu is the column chooser.
    SetISListColumnsMenuRunner([](QMenu&) { return kColumnCommandFirst + 12; });
    emit header->customContextMenuRequested(QPoint(5, 5));
    SetISListColumnsMenuRunner({});
    EXPECT_TRUE(display.GetColumnsManager().IsShown(12));
    // Still the one menu from the right click above: the header's request must not arrive as a row
    // menu.
    EXPECT_EQ(view.rowMenus.size(), 1u);

    bool enabled = false;
    bool checked = false;
    // Command 237 starts out checked. Executing it clears the check and brings the preview height
    // to 0.
    display.UpdateCommandUI(237, enabled, checked);
    EXPECT_TRUE(checked);
    display.ExecuteCommand(237);
    display.UpdateCommandUI(237, enabled, checked);
    EXPECT_FALSE(checked);
    EXPECT_EQ(report->PreviewHeight(), 0);
}

TEST_F(ReportDisplayTest, RecordsSortInAStrictWeakOrderWhenTheComparerThrows)
{
    // The throwing comparer is registered in a local copy of the field storage, for field 1, and
    // the display is initialised with that copy. This is why the test does not go through Attach.
    CVQISPropDispInfoStorage fields = *GetCoreTables().GetDispInfoStorage();
    const SVQISPropDispInfo* name = nullptr;
    ASSERT_TRUE(fields.Find(1, name));
    fields.RegisterFieldCmp(1, name->textGen, std::make_shared<CThrowingCompare>(), 5061, 0);

    constexpr int kRows = 10000;
    rows = std::make_shared<CItemRows>(NumberedNames(kRows));
    // The sort is set before command 918 switches to grouped mode, so the records are sorted by
    // field 1 from the start.
    rows->Sort(1, true);
    view.rows = rows;
    display.InitialiseDisplay(&fields);
    ASSERT_EQ(display.AttachDataAccess(rows), S_OK);
    display.ExecuteCommand(918);

    // Items the comparer takes, by id modulo 5 then id; then the others by id.
    std::vector<LONGLONG> expected;
    // For remainder 0 this yields 5, 10, 20, 25 and so on, with 15 left out as a multiple of 3;
    // remainder 1 follows with 1, 11, 16.
    for (int rest = 0; rest < 5; ++rest) {
        for (LONGLONG id = 1; id <= kRows; ++id) {
            if (id % 3 != 0 && id % 5 == rest)
                expected.push_back(id);
        }
    }
    for (LONGLONG id = 3; id <= kRows; id += 3)
        expected.push_back(id);
    std::vector<LONGLONG> shown;
    SISKey key;
    // The walk ends at the first place without an item. Comparing whole lists also catches a lost
    // or doubled record, not just a wrong order.
    for (int place = 0; display.GetItemKeyAt(place, key); ++place)
        shown.push_back(key.id);
    EXPECT_EQ(shown, expected);
}

// The small catalogue grouped by type, with the preview lines of the photo.
TEST_F(ReportDisplayTest, TheCatalogueGroupedWithPreviewLines)
{
    OpenSmall();
    auto source = Rows();
    source->LoadColumns();
    source->SetFolder(Load(ids.media));
    source->Sort(1, true);
    view.rows = source;
    auto strings = std::make_shared<CExtractISPropStrings>();
    // A display of its own, because the fixture's one was constructed without the strings object
    // passed here.
    CVQISListCtrlWrapperReport report(nullptr, &view, nullptr, strings);
    report.InitialiseDisplay();
    ASSERT_EQ(report.AttachDataAccess(source), S_OK);
    report.ExecuteCommand(918);
    QBUI::CReportCtrl* control = report.GetReport();
    int type = -1;
    ASSERT_TRUE(report.GetColumnsManager().GetColumnIndex(2, type));
    // Grouping takes the column's index, not its id, hence the lookup of id 2 first.
    control->SetGroupColumn(type);
    report.resize(760, 560);
    report.show();

    // Folders first: the group of "Albums" leads.
    ASSERT_TRUE(control->IsGroupRow(0));
    SISKey first;
    // Place 0 is the first item, although report row 0 is the group row above it.
    ASSERT_TRUE(report.GetItemKeyAt(0, first));
    EXPECT_EQ(first, ids.albums);
    report.SetItemSelFocus(ids.photo, true, true);
    QApplication::processEvents();
    qbtest::SaveScreenshot(&report, "report-grouped");

    int place = -1;
    // Goes from key to selection to place and back to the key, which holds only if places skip the
    // group rows.
    ASSERT_TRUE(report.GetFirstSelectedRow(place));
    SISKey photo;
    ASSERT_TRUE(report.GetItemKeyAt(place, photo));
    EXPECT_EQ(photo, ids.photo);
}

} // namespace
