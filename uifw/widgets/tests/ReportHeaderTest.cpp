// The report list's header: columns made from the column tables (shown, hidden, ordered by
// the first set, found by position and by id) and the sort arrow in the header.

#include "core/errors/VQError.h"
#include "core/resources/VQResources.h"
#include "uifw/widgets/lists/CListColumnsMgrXTPReportImpl.h"
#include "uifw/widgets/lists/CListCtrlSortIndicatorXTPHdrImpl.h"

#include <QHeaderView>
#include <QStandardItemModel>
#include <QTableView>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace RKUIMFC;

namespace {

// Each test builds its column manager on the header of m_view. The tests differ only in the set
// rows and row counts they pass, so a layout can be read straight from the ids in the test.
class ReportHeaderTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The captions come from string modules in this folder, so it is set before the modules
        // are loaded.
        const std::string folder = std::string(QB_DATA_DIR) + "/rcdll";
        SetRCDllFolder(std::wstring(folder.begin(), folder.end()));
        LoadResourceModules();
        m_view.setModel(&m_model);
    }
    void TearDown() override { SetRCDllFolder(L""); }

    QHeaderView* Header() { return m_view.horizontalHeader(); }

    // Column ids by position, the hidden ones in brackets.
    std::string Layout(const CListColumnsMgrXTPReportImpl& columns)
    {
        std::string text;
        // p counts positions on screen, while isSectionHidden wants the model's column.
        // logicalIndex translates between the two, and without it the brackets would land on the
        // wrong ids once the header is reordered.
        for (int p = 0; p < Header()->count(); ++p) {
            int id = -1;
            EXPECT_TRUE(columns.GetColumnIdByIndex(p, id));
            const bool hidden = Header()->isSectionHidden(Header()->logicalIndex(p));
            text += (p ? " " : "") + (hidden ? "[" + std::to_string(id) + "]" : std::to_string(id));
        }
        return text;
    }

    QStandardItemModel m_model;
    // Declared after the model, so the view is destroyed first and never outlives the model it
    // shows.
    QTableView m_view;
};

// Captions are shipped strings: 303 "Size", 305 "Created", 307 "Hidden", 309 "Read-only".
const SColumnRow kColumns[] = {
    {303, 304, 1, 80, 0},
    {305, 0, 2, 90, kColumnFlagEditable},
    {307, 0, 3, 70, 0},
    {309, 0, 5, 60, 0},
};

TEST_F(ReportHeaderTest, TheFirstSetOrdersItsColumnsAndHidesTheRest)
{
    const int ids[] = {5, 2};
    // A set row holds the string id of its name, its column ids and how many there are.
    const SColumnSetRow sets[] = {{315, ids, 2}};
    CListColumnsMgrXTPReportImpl columns(std::make_unique<ColumnDefs>(kColumns, 4, sets, 1), Header());
    columns.BuildColumns();

    // The set's ids come first in its own order, 5 then 2. The remaining columns follow in table
    // order, 1 then 3, and are hidden.
    EXPECT_EQ(Layout(columns), "5 2 [1] [3]");
    EXPECT_EQ(m_model.headerData(Header()->logicalIndex(0), Qt::Horizontal).toString(), "Read-only");
    EXPECT_EQ(m_model.headerData(Header()->logicalIndex(1), Qt::Horizontal).toString(), "Created");
    EXPECT_TRUE(m_model.headerData(Header()->logicalIndex(1), Qt::Horizontal, kColumnEditableRole).toBool());
    EXPECT_FALSE(m_model.headerData(Header()->logicalIndex(0), Qt::Horizontal, kColumnEditableRole).toBool());
    // Position 0 holds id 5, whose table row gives the width 60.
    EXPECT_EQ(Header()->sectionSize(Header()->logicalIndex(0)), 60);

    int position = -1;
    // A hidden column still has a position: in 5 2 1 3, id 3 sits at position 3 counted from zero.
    ASSERT_TRUE(columns.GetIndexByColumnId(3, position));
    EXPECT_EQ(position, 3);
}

TEST_F(ReportHeaderTest, LookUpsOutOfRangeAnswerFalse)
{
    const int ids[] = {1, 2};
    const SColumnSetRow sets[] = {{315, ids, 2}};
    CListColumnsMgrXTPReportImpl columns(std::make_unique<ColumnDefs>(kColumns, 4, sets, 1), Header());
    columns.BuildColumns();

    int id = 42;
    EXPECT_FALSE(columns.GetColumnIdByIndex(4, id));   // the column count
    EXPECT_FALSE(columns.GetColumnIdByIndex(-1, id));
    // A failed lookup leaves the output alone, so the 42 put there beforehand survives both calls.
    EXPECT_EQ(id, 42);
    int position = 42;
    // The table has ids 1, 2, 3 and 5, so 4 is a gap inside the range and not merely a number past
    // the end.
    EXPECT_FALSE(columns.GetIndexByColumnId(4, position));
    EXPECT_EQ(position, 42);
    ASSERT_TRUE(columns.GetColumnIdByIndex(3, id));
    EXPECT_EQ(id, 5);
}

TEST_F(ReportHeaderTest, ASetNamingAnIdWithoutAColumnSkipsIt)
{
    // Neither 9 nor 7 has a row in kColumns. They take up no position, so 3 and 1 close up to
    // positions 0 and 1.
    const int ids[] = {9, 3, 7, 1};
    const SColumnSetRow sets[] = {{315, ids, 4}};
    CListColumnsMgrXTPReportImpl columns(std::make_unique<ColumnDefs>(kColumns, 4, sets, 1), Header());
    columns.BuildColumns();
    EXPECT_EQ(Layout(columns), "3 1 [2] [5]");
}

TEST_F(ReportHeaderTest, ColumnDefinitionsLoadTheirTextsAndAMissingStringThrows)
{
    const int ids[] = {2};
    const SColumnSetRow sets[] = {{315, ids, 1}, {311, nullptr, 0}};
    // Only the first two table rows are passed. The first has 304 as its second text, the other
    // has 0, which gives an empty text and not an error.
    const ColumnDefs defs(kColumns, 2, sets, 2);
    ASSERT_EQ(defs.Columns().size(), 2u);
    EXPECT_EQ(defs.Columns()[0].caption, L"Size");
    EXPECT_EQ(defs.Columns()[0].secondText, L"Size of the file in bytes");
    EXPECT_EQ(defs.Columns()[1].secondText, L"");
    ASSERT_EQ(defs.Sets().size(), 2u);
    EXPECT_EQ(defs.Sets()[0].name, L"Description");
    EXPECT_EQ(defs.Sets()[0].ids, std::vector<int>{2});
    EXPECT_TRUE(defs.Sets()[1].ids.empty());

    const SColumnRow missing[] = {{303, 0, 1, 10, 0}, {999999, 0, 2, 10, 0}};
    // The first row is good, so it is the unknown string 999999 in the second that makes the
    // constructor throw.
    EXPECT_THROW(ColumnDefs(missing, 2, sets, 1), CVQRCError);
}

TEST_F(ReportHeaderTest, TheSortArrowIsTheHeadersSortIndicator)
{
    // The header needs real sections before one can be sorted or moved; six columns give it
    // sections 0 to 5.
    m_model.setColumnCount(6);
    CListCtrlSortIndicatorXTPHdrImpl indicator(Header());
    indicator.OnColumnClick(2);
    EXPECT_TRUE(Header()->isSortIndicatorShown());
    EXPECT_EQ(Header()->sortIndicatorSection(), 2);
    EXPECT_EQ(Header()->sortIndicatorOrder(), Qt::AscendingOrder);
    // A second click on the sorted column turns the order round.
    indicator.OnColumnClick(2);
    EXPECT_EQ(Header()->sortIndicatorOrder(), Qt::DescendingOrder);
    // The user drags column 4 to 1: the sorted model column 2 now shows at position 3 and
    // keeps the arrow.
    Header()->moveSection(4, 1);
    indicator.OnColumnMoved(4, 1);
    int column = -1;
    bool ascending = true;
    // GetSort answers with the position on screen, 3, while Qt's sortIndicatorSection keeps naming
    // the model column, 2.
    ASSERT_TRUE(indicator.GetSort(column, ascending));
    EXPECT_EQ(column, 3);
    EXPECT_EQ(Header()->sortIndicatorSection(), 2);
    EXPECT_EQ(Header()->sortIndicatorOrder(), Qt::DescendingOrder);
    // The argument is a position too: 3 is where the sorted column now stands, so the arrow goes
    // away and Qt reports section -1.
    indicator.OnColumnDeleted(3);
    EXPECT_EQ(Header()->sortIndicatorSection(), -1);
}

} // namespace
