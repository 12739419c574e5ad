// The report control: columns inserted by the report columns manager, cells asked only for
// the rows drawn, sorting and grouping of real records, a header dragged onto the group-by
// box and its hint, collapsing groups, the grid, edits the owner may refuse, and the
// notifications reaching the owner's routing.

#include "core/resources/VQResources.h"
#include "platform/ui/events/WidgetMsg.h"
#include "uifw/routing/CMsgHandlerI.h"
#include "uifw/widgets/lists/CListColumnsMgrXTPReportImpl.h"
#include "uifw/widgets/lists/CListCtrlSortIndicatorXTPHdrImpl.h"
#include "uifw/widgets/report/CReportCtrl.h"
#include "uifw/widgets/routing/VQWidgetRouting.h"

#include "testsupport/ui/WidgetShots.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

#include <set>

using namespace QBUI;

namespace {

// Record r: name "name r", kind "kind (r % 3)", size (7 * r) % 10.
class CRecords : public CReportRecordsI {
public:
    QString GetCellText(int record, int column) override
    {
        // Notes which records were read. The set is ordered, so its last element tells how far
        // down the list the control has gone.
        asked.insert(record);
        switch (column) {
        case 0:
            return QStringLiteral("name %1").arg(record);
        case 1:
            return QStringLiteral("kind %1").arg(record % 3);
        default:
            return QString::number(Size(record));
        }
    }
    QString GetPreviewLine(int record, int line) override
    {
        return line == 0 ? QStringLiteral("Description: a rather long description of record %1 that does not fit").arg(record)
                         : QStringLiteral("Size: %1").arg(Size(record));
    }
    // Orders two records by the column's value and then by number, so different records never
    // compare equal and the sorted order is fixed. In column 1, records 1 and 4 both give 1, and 1
    // - 4 = -3 puts record 1 first. Column 0 goes by number alone.
    int CompareRecords(int a, int b, int column) override
    {
        const int byValue = column == 2 ? Size(a) - Size(b) : (column == 1 ? a % 3 - b % 3 : 0);
        return byValue != 0 ? byValue : a - b;
    }
    static int Size(int record) { return (7 * record) % 10; }

    std::set<int> asked;
};

// The owner: keeps every notification, refuses edits outside column 0 and handles F5.
class CReportOwner : public QWidget, public RKMVC::CMsgHandlerI {
public:
    CReportOwner() { RouteWidgetMessages(this, *this); }
    // Answers through the notification itself: notify refers to the sender's struct, so setting
    // cancel here is how the owner refuses an edit or swallows a key. The copy is stored after
    // that and so holds the answer too.
    BOOL OnWndMsg(UINT message, WPARAM, LPARAM lparam, LRESULT*) override
    {
        if (message != WM_NOTIFY)
            return FALSE;
        auto& notify = *reinterpret_cast<SReportNotify*>(lparam);
        if (notify.code == kReportNmRequestEdit)
            notify.cancel = notify.column != 0;
        if (notify.code == kReportNmPreviewKeyDown)
            notify.cancel = notify.key == Qt::Key_F5;
        seen.push_back(notify);
        return TRUE;
    }
    BOOL OnCmdMsg(UINT, int, void*, SCmdHandlerInfo*) override { return FALSE; }
    bool Query(DWORD) override { return false; }

    std::vector<SReportNotify> Of(int code) const
    {
        std::vector<SReportNotify> found;
        for (const SReportNotify& notify : seen) {
            if (notify.code == code)
                found.push_back(notify);
        }
        return found;
    }

    std::vector<SReportNotify> seen;
};

class ReportCtrlTest : public testing::Test {
protected:
    static void SetUpTestSuite() { SetRCDllFolder(QB_DATA_DIR L"/rcdll"); }
    static void TearDownTestSuite() { SetRCDllFolder(L""); }

    void SetUp() override
    {
        LoadResourceModules();
        report = new CReportCtrl(&owner);
        report->SetControlId(3);
        report->SetRecords(&records);
        // Captions are shipped strings: 303 "Size", 305 "Created", 307 "Hidden".
        static const RKUIMFC::SColumnRow columns[] = {{303, 0, 1, 90, RKUIMFC::kColumnFlagEditable}, {305, 0, 2, 80, 0}, {307, 0, 3, 60, 0}};
        // Static storage keeps these arrays valid for as long as the manager may refer to them.
        // The ids 1, 2, 3 become columns 0, 1, 2, and the tests address columns by that index, not
        // by id.
        static const int ids[] = {1, 2, 3};
        static const RKUIMFC::SColumnSetRow sets[] = {{315, ids, 3}};
        manager = std::make_unique<RKUIMFC::CListColumnsMgrXTPReportImpl>(
            std::make_unique<RKUIMFC::ColumnDefs>(columns, 3, sets, 1), report->Header());
        manager->BuildColumns();
        owner.resize(420, 300);
        report->resize(420, 300);
        owner.show();
    }

    // The records of the rows from the top, a group row as -1.
    std::vector<int> Rows() const
    {
        std::vector<int> shown;
        for (int row = 0; row < report->GetRowCount(); ++row)
            shown.push_back(report->GetRecordOfRow(row));
        return shown;
    }
    // Gives a point 5 pixels inside the section's left edge, in the coordinates of the header's
    // viewport, which is where the tests send their mouse events.
    QPoint HeaderPoint(int column) const
    {
        QHeaderView* header = report->Header();
        return QPoint(header->sectionViewportPosition(column) + 5, header->height() / 2);
    }

    // The order matters on destruction, which runs from the bottom up: the manager goes before the
    // header it was given, the owner deletes the report as its child, and the records go last,
    // after the control that reads them.
    CRecords records;
    CReportOwner owner;
    CReportCtrl* report = nullptr;
    std::unique_ptr<RKUIMFC::CListColumnsMgrXTPReportImpl> manager;
};

TEST_F(ReportCtrlTest, VirtualRowsAskOnlyTheRowsDrawnAndHeaderClicksAreTold)
{
    ASSERT_EQ(report->Model()->columnCount(), 3);
    EXPECT_EQ(report->Model()->headerData(0, Qt::Horizontal, RKUIMFC::kColumnIdRole).toInt(), 1);
    report->SetVirtualRows(100000);
    QApplication::processEvents();
    // Paints at once, so that the cells in view have been asked for before the check. In a window
    // 300 pixels high that must stay within the first 40 of the 100000 records.
    report->Tree()->viewport()->repaint();
    ASSERT_FALSE(records.asked.empty());
    EXPECT_LT(*records.asked.rbegin(), 40);
    EXPECT_EQ(report->Tree()->visualRect(report->Model()->index(0, 0)).height(),
              report->Tree()->fontMetrics().height() + 4 + report->PreviewHeight());

    // The first click sorts ascending, the second turns it; the arrow follows.
    QTest::mouseClick(report->Header()->viewport(), Qt::LeftButton, {}, HeaderPoint(2));
    QTest::mouseClick(report->Header()->viewport(), Qt::LeftButton, {}, HeaderPoint(2));
    const auto sorts = owner.Of(kReportNmSortChanged);
    ASSERT_EQ(sorts.size(), 2u);
    EXPECT_EQ(sorts[0].column, 2);
    EXPECT_TRUE(sorts[0].ascending);
    EXPECT_FALSE(sorts[1].ascending);
    EXPECT_EQ(report->Header()->sortIndicatorSection(), 2);
    EXPECT_EQ(report->Header()->sortIndicatorOrder(), Qt::DescendingOrder);
    // Virtual rows stay in the owner's order.
    EXPECT_EQ(report->GetRecordOfRow(5), 5);

    // The landed sort indicator drives the same arrow.
    CListCtrlSortIndicatorXTPHdrImpl indicator(report->Header());
    // The indicator is given the header alone, yet the report has to follow it, from column 2
    // descending to column 1 ascending.
    indicator.SetSort(1, true);
    indicator.Show();
    EXPECT_EQ(report->GetSortColumn(), 1);
    EXPECT_TRUE(report->IsSortAscending());

    // The owner cancels F5 and lets Down pass. Both are recorded, because the owner is told before
    // the tree acts on the key, and Down then moves the selection.
    QTest::keyClick(report->Tree(), Qt::Key_F5);
    QTest::keyClick(report->Tree(), Qt::Key_Down);
    const auto keys = owner.Of(kReportNmPreviewKeyDown);
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys[1].key, Qt::Key_Down);
    EXPECT_FALSE(owner.Of(kReportNmSelChanged).empty());
}

TEST_F(ReportCtrlTest, RealRecordsAreSortedAndGroupedByTheirComparison)
{
    // Set before there are rows, so the sort has to be applied when the records arrive.
    report->SetSortColumn(2, true);
    report->SetRecordRows(7);
    // Sizes 0 7 4 1 8 5 2: by size, ties by record.
    EXPECT_EQ(Rows(), (std::vector<int>{0, 3, 6, 2, 5, 1, 4}));

    report->SetGroupColumn(1);
    // Kinds 0: 0 3 6; 1: 1 4; 2: 2 5; inside each group by size.
    EXPECT_EQ(Rows(), (std::vector<int>{-1, 0, 3, 6, -1, 1, 4, -1, 2, 5}));
    EXPECT_TRUE(report->IsGroupRow(4));
    // Rows are counted with the group rows: 0 is a group, 1 to 3 hold records 0, 3 and 6, row 4 is
    // the next group, and 5 and 6 hold records 1 and 4.
    EXPECT_EQ(report->FindRowOfRecord(4), 6);
    EXPECT_EQ(report->Tree()->model()->data(report->Tree()->model()->index(4, 0)).toString(), QStringLiteral("Created: kind 1 (2)"));

    report->SetRowSelected(2, true);
    report->SetRowSelected(6, true);
    EXPECT_EQ(report->GetSelectedRows(), (std::vector<int>{2, 6}));
    // Both ends are included and group rows count as well: 7 records and 3 group rows make 10.
    report->SelectRows(0, report->GetRowCount() - 1);
    EXPECT_EQ(report->GetSelectedRows().size(), 10u);

    report->SetGroupColumn(-1);
    EXPECT_EQ(Rows(), (std::vector<int>{0, 3, 6, 2, 5, 1, 4}));
}

TEST_F(ReportCtrlTest, AHeaderDroppedOnTheGroupByBoxGroupsAndKeepsTheColumns)
{
    report->SetRecordRows(6);
    report->ShowGroupByBox(true);
    QApplication::processEvents();
    QHeaderView* header = report->Header();
    QWidget* viewport = header->viewport();
    // The box is another widget, yet the events of a drag keep going to the widget that was
    // pressed. Its centre is therefore translated by way of screen coordinates into the header
    // viewport's own.
    const QPoint box = viewport->mapFromGlobal(report->GroupByBox()->mapToGlobal(report->GroupByBox()->rect().center()));
    QTest::mousePress(viewport, Qt::LeftButton, {}, HeaderPoint(1));
    // A first move of 30 pixels turns the press into a drag, before the jump to the box. The drop
    // must group without the side effects of the header's usual gestures: no column moved, and no
    // sort told as after a click.
    QTest::mouseMove(viewport, HeaderPoint(1) + QPoint(30, 0));
    QTest::mouseMove(viewport, box);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, box);
    EXPECT_EQ(report->GetGroupColumn(), 1);
    EXPECT_EQ(Rows(), (std::vector<int>{-1, 0, 3, -1, 1, 4, -1, 2, 5}));
    for (int column = 0; column < 3; ++column)
        EXPECT_EQ(header->visualIndex(column), column);
    EXPECT_TRUE(owner.Of(kReportNmSortChanged).empty());

    // The box hidden, a drop there does nothing.
    report->SetGroupColumn(-1);
    report->ShowGroupByBox(false);
    QTest::mousePress(viewport, Qt::LeftButton, {}, HeaderPoint(2));
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, QPoint(HeaderPoint(2).x(), header->height() + 40));
    EXPECT_EQ(report->GetGroupColumn(), -1);

    report->SetGroupColumn(1);
    report->SetRowSelected(1, true);
    report->ShowGroupByBox(true);
    QApplication::processEvents();
    qbtest::SaveScreenshot(&owner, "report-control-grouped");
}

TEST_F(ReportCtrlTest, GroupsCollapseAndTheEmptyBoxHints)
{
    report->SetRecordRows(7);
    report->ShowGroupByBox(true);
    QApplication::processEvents();
    auto* hint = report->GroupByBox()->findChild<QLabel*>(QStringLiteral("groupByHint"));
    ASSERT_NE(hint, nullptr);
    EXPECT_TRUE(hint->isVisible());
    EXPECT_EQ(hint->text(), CReportCtrl::GroupByBoxHint());
    report->SetGroupColumn(1);
    EXPECT_FALSE(hint->isVisible()) << "the grouped column takes the box";
    ASSERT_EQ(Rows(), (std::vector<int>{-1, 0, 3, 6, -1, 1, 4, -1, 2, 5}));

    // The sign of the second group collapses it; the places of the records after it close up.
    const QRect second = report->Tree()->visualRect(report->Model()->index(4, 0));
    QTest::mouseClick(report->Tree()->viewport(), Qt::LeftButton, {}, QPoint(10, second.center().y()));
    EXPECT_TRUE(report->IsGroupCollapsed(4));
    EXPECT_EQ(Rows(), (std::vector<int>{-1, 0, 3, 6, -1, -1, 2, 5}));
    EXPECT_EQ(report->FindRowOfRecord(4), -1);
    // A place counts the shown records from the top and skips group rows. With rows -1 0 3 6 -1 -1
    // 2 5, place 2 is record 6 in row 3, place 3 is record 2 in row 6, and place 5 is past the
    // last record, which gives -1.
    struct SPlace {
        int place;
        int row;
    };
    for (const SPlace& c : {SPlace{0, 1}, SPlace{2, 3}, SPlace{3, 6}, SPlace{4, 7}, SPlace{5, -1}}) {
        EXPECT_EQ(report->GetRowOfItemPlace(c.place), c.row) << c.place;
        if (c.row >= 0) {
            EXPECT_EQ(report->GetItemPlaceOfRow(c.row), c.place) << c.row;
        }
    }
    EXPECT_EQ(report->GetItemPlaceOfRow(5), -1);
    qbtest::SaveScreenshot(&owner, "report-control-collapsed");

    // The first group collapsed too: the first place is the third group's.
    ASSERT_TRUE(report->SetGroupCollapsed(0, true));
    EXPECT_EQ(Rows(), (std::vector<int>{-1, -1, -1, 2, 5}));
    EXPECT_EQ(report->GetRowOfItemPlace(0), 3);
    EXPECT_EQ(report->GetItemPlaceOfRow(4), 1);
    EXPECT_FALSE(report->SetGroupCollapsed(3, true)) << "a record's row is no group";

    // A double click opens a group; another group column opens them all.
    const QRect first = report->Tree()->visualRect(report->Model()->index(0, 0));
    // Only the group hit opens; the second keeps its collapsed state.
    QTest::mouseDClick(report->Tree()->viewport(), Qt::LeftButton, {}, first.center());
    EXPECT_EQ(Rows(), (std::vector<int>{-1, 0, 3, 6, -1, -1, 2, 5}));
    // Going to column 2 and back to 1 shows that the collapsed state is dropped with the grouping:
    // the second group was still closed before and is open after.
    report->SetGroupColumn(2);
    report->SetGroupColumn(1);
    EXPECT_EQ(Rows(), (std::vector<int>{-1, 0, 3, 6, -1, 1, 4, -1, 2, 5}));
}

TEST_F(ReportCtrlTest, TheGridIsDrawnInItsColour)
{
    report->SetPreviewMode(false);
    report->SetVirtualRows(5);
    QApplication::processEvents();
    QHeaderView* header = report->Header();

    const QColor grid(227, 239, 255);
    // Takes a new picture on each call, so the same two points can be compared before and after
    // the colour is set.
    const auto pixelsAt = [this](QPoint under, QPoint right) {
        const QImage image = report->Tree()->viewport()->grab().toImage();
        return std::pair{image.pixelColor(under), image.pixelColor(right)};
    };
    const QRect row = report->Tree()->visualRect(report->Model()->index(1, 1));
    // The last pixel column that belongs to the section: one starting at 0 and 90 wide ends at 89.
    // The vertical grid line is expected there, the horizontal one on the row's bottom pixel line.
    const int columnEnd = header->sectionViewportPosition(0) + header->sectionSize(0) - 1;
    const QPoint under(row.center().x(), row.bottom());
    const QPoint right(columnEnd, row.center().y());
    EXPECT_NE(pixelsAt(under, right).first, grid) << "no grid before a colour is given";
    report->SetGridColor(grid);
    const auto [below, beside] = pixelsAt(under, right);
    EXPECT_EQ(below, grid);
    EXPECT_EQ(beside, grid);
}

TEST_F(ReportCtrlTest, EditsStartWhereTheOwnerAllowsAndEndWithTheText)
{
    report->SetVirtualRows(5);
    struct SCase {
        int column;
        bool allow;
        bool opens;
    };
    const SCase cases[] = {
        {0, true, true},   // editable column, the owner agrees
        {1, true, false},  // not editable by the column
        {0, false, false}, // editing switched off
    };
    for (const SCase& c : cases) {
        report->SetAllowEdit(c.allow);
        // EditCell tells whether an editor opened. Only the first case gets that far, and Return
        // then commits the text, which is why exactly one end of edit is expected afterwards.
        EXPECT_EQ(report->EditCell(1, c.column), c.opens) << c.column << c.allow;
        if (report->IsEditing()) {
            auto* editor = report->Tree()->findChild<QLineEdit*>();
            ASSERT_NE(editor, nullptr);
            editor->setText(QStringLiteral("renamed"));
            QTest::keyClick(editor, Qt::Key_Return);
        }
    }
    const auto ends = owner.Of(kReportNmEndEdit);
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0].record, 1);
    EXPECT_EQ(ends[0].text, QStringLiteral("renamed"));

    // A column the header lets edit, the owner refuses.
    report->SetAllowEdit(true);
    // Makes the column editable in the model, so that the owner's answer is the only thing left to
    // refuse. OnWndMsg cancels because the column is not 0, and the recorded request shows that it
    // was asked.
    report->Model()->setHeaderData(2, Qt::Horizontal, true, RKUIMFC::kColumnEditableRole);
    EXPECT_FALSE(report->EditCell(2, 2));
    EXPECT_EQ(owner.Of(kReportNmRequestEdit).back().column, 2);
}

} // namespace
