/*
 * Drives the list display with its details, list and icon controls, over rows in memory or over a
 * small catalogue. Rows are given to both the view and the display, then Reload brings them up;
 * after that a test calls the display directly or sends it Qt events. The test view records the
 * menus, sorts, renames and keys that reach it, and these records are compared with what was done.
 * In the in-memory tests rows count from 0 and keys from 1, so row 2 has key 3.
 */
#include "views/list/displays/CISListItemModel.h"
#include "views/list/displays/CISRowTooltipWnd.h"
#include "views/list/displays/CVQISListCtrlWrapperLV.h"
#include "views/list/tests/ListTestCatalog.h"
#include "views/list/tests/TestListView.h"
#include "views/list/tests/TestRows.h"

#include "testsupport/ui/WidgetShots.h"

#include <QApplication>
#include <QBuffer>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QTest>

using namespace QBUI;

namespace {

// Whether the control shows a name editor.
bool Editing(const QAbstractItemView* control)
{
    // The search also finds editors that are hidden or waiting to be deleted, so finding one is
    // not enough; it must be visible.
    for (const QLineEdit* edit : control->findChildren<QLineEdit*>())
        if (edit->isVisible())
            return true;
    return false;
}


class ListDisplayTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { SetRCDllFolder(QB_DATA_DIR L"/rcdll"); }
    static void TearDownTestSuite() { SetRCDllFolder(L""); }

    void Attach(std::vector<std::wstring> names)
    {
        rows = std::make_shared<CTestRows>(std::move(names));
        view.rows = rows;
        display.InitialiseDisplay(nullptr);
        // A failed ASSERT returns only from this helper. The calling test goes on, then without
        // reloaded rows.
        ASSERT_EQ(display.AttachDataAccess(rows), S_OK);
        display.Reload();
    }
    void Select(std::initializer_list<int> selected)
    {
        // Only the selection flag is set and the focus is left alone, so a test can tell a
        // selected row from the focused one.
        for (int row : selected)
            display.SetItemSelFocus(SISKey(row + 1, 0), false, true);
    }

    CTestListView view;
    // Declared after the view it points to, so it is destroyed before it.
    CVQISListCtrlWrapperLV display{nullptr, &view, nullptr};
    std::shared_ptr<CTestRows> rows;
};

TEST_F(ListDisplayTest, SelectedRowsAreWalkedByPositionCookies)
{
    Attach(NumberedNames(10));
    SISKey key;
    int cookie = 0;
    // 0 stands for no position, and asking for the next item with it answers false.
    EXPECT_EQ(display.GetFirstSelectedPosition(), 0);
    EXPECT_FALSE(display.GetNextSelectedItem(cookie, key));
    Select({5, 2});
    // A cookie is the row plus 1. Rows 5 and 2 were selected in that order but are walked from the
    // top: cookie 3 yields key 3 and becomes 6, 6 yields key 6 and becomes 0, and 0 ends the loop.
    cookie = display.GetFirstSelectedPosition();
    std::vector<int> cookies{cookie};
    std::vector<LONGLONG> ids;
    while (display.GetNextSelectedItem(cookie, key)) {
        cookies.push_back(cookie);
        ids.push_back(key.id);
    }
    EXPECT_EQ(cookies, (std::vector<int>{3, 6, 0}));
    EXPECT_EQ(ids, (std::vector<LONGLONG>{3, 6}));
    EXPECT_EQ(display.GetSelectedCount(), 2u);
    int first = -1;
    EXPECT_TRUE(display.GetFirstSelectedRow(first));
    EXPECT_EQ(first, 2);
    // Selecting rows gave none of them the focus.
    EXPECT_FALSE(display.GetFocusedItem(key));
    display.SetItemSelFocus(SISKey(6, 0), true, true);
    EXPECT_TRUE(display.GetFocusedItem(key));
    EXPECT_EQ(key.id, 6);
    display.ClearSelection();
    EXPECT_EQ(display.GetSelectedCount(), 0u);
    // Clearing the selection takes the focus away as well.
    EXPECT_FALSE(display.GetFocusedItem(key));
    display.SelectAll();
    EXPECT_EQ(display.GetSelectedCount(), 10u);
}

TEST_F(ListDisplayTest, NameSearchWrapsFromTheStartRow)
{
    std::vector<std::wstring> names = NumberedNames(10);
    names[2] = L"Harbour";
    names[8] = L"harvest";
    Attach(names);
    // The text must begin the name, in either case of letters. From row 7 "har" meets row 8; from
    // row 9 it runs past the end and comes round to row 2. "harbours" finds nothing, being longer
    // than the name it resembles.
    struct SCase {
        const char* text;
        int start;
        int found;
    } cases[] = {
        {"har", 7, 8}, {"HAR", 9, 2}, {"har", 0, 2}, {"harv", 0, 8}, {"row 4", 5, 4}, {"nothing", 0, -1}, {"harbours", 0, -1},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(display.FindRowByName(QString::fromUtf8(c.text), c.start), c.found) << c.text << " from " << c.start;
    // Typing in the control moves the current row there.
    display.GetDetailsControl()->setCurrentIndex(display.GetModel()->index(7, 0));
    display.GetDetailsControl()->keyboardSearch(QStringLiteral("h"));
    // Row 2 also begins with an h, so reaching row 8 shows that the search went on from row 7 and
    // not from the top.
    EXPECT_EQ(display.GetDetailsControl()->currentIndex().row(), 8);
}

TEST_F(ListDisplayTest, OnlyTheRowsOnScreenAreAsked)
{
    Attach(NumberedNames(100000));
    display.resize(400, 300);
    display.show();
    for (UINT mode : {kViewModeDetails, kViewModeList, kViewModeIcons}) {
        SCOPED_TRACE(mode);
        // Cleared for each mode, so that a mode is judged by its own requests alone.
        rows->asked.clear();
        display.SetViewMode(mode);
        display.GetControl()->repaint();
        QApplication::processEvents();
        // Without this lower bound a control that drew nothing would pass. The upper bound of 400
        // is tiny beside 100000 rows, so a control that measures or paints them all fails.
        EXPECT_GT(rows->asked.size(), 0u);
        EXPECT_LT(rows->asked.size(), 400u);
    }
}

TEST_F(ListDisplayTest, ViewModesChangeTheControlOnlyWhenItsTypeChanges)
{
    Attach(NumberedNames(3));
    EXPECT_EQ(display.GetViewMode(), kViewModeDetails);
    display.SetViewMode(kViewModeReport);  // details already
    // The details control is already up, so the report command changes nothing and is not
    // remembered either. Compare the thumbnails command below, which comes while icons show: it
    // changes the control and is therefore kept as the mode.
    EXPECT_EQ(display.GetViewMode(), kViewModeDetails);
    display.SetViewMode(kViewModeList);
    EXPECT_EQ(display.GetViewMode(), kViewModeList);
    EXPECT_EQ(display.GetControl(), display.GetListControl());
    display.SetViewMode(kViewModeList);
    EXPECT_EQ(display.GetViewMode(), kViewModeList);
    display.SetViewMode(kViewModeIcons);
    // Icons are shown by the same control as the list, switched to icon mode.
    EXPECT_EQ(display.GetListControl()->viewMode(), QListView::IconMode);
    display.SetViewMode(kViewModeThumbnails);  // any other command: details
    EXPECT_EQ(display.GetViewMode(), kViewModeThumbnails);
    EXPECT_EQ(display.GetControl(), display.GetDetailsControl());
}

TEST_F(ListDisplayTest, ContextMenusOfRowsEmptySpaceAndHeader)
{
    Attach(NumberedNames(5));
    // The display needs a size and must be shown for the row rectangles used below to be laid out.
    display.resize(400, 300);
    display.show();
    QTreeView* tree = display.GetDetailsControl();
    // From the keyboard with nothing selected: an empty key at (-1, -1).
    QContextMenuEvent keyboard(QContextMenuEvent::Keyboard, QPoint(5, 5), QPoint(5, 5));
    // Events go to the viewport, where a scrolling view receives its mouse and menu events. The
    // point (5, 5) is in the area of the first row, yet the key stays empty, because a keyboard
    // menu goes by the selection.
    QApplication::sendEvent(tree->viewport(), &keyboard);
    ASSERT_EQ(view.rowMenus.size(), 1u);
    EXPECT_TRUE(view.rowMenus[0].first.IsNull());
    EXPECT_EQ(view.rowMenus[0].second, QPoint(-1, -1));
    // On a row, and on empty space below the rows.
    const QPoint onRow = tree->visualRect(display.GetModel()->index(1, 0)).center();
    QContextMenuEvent mouse(QContextMenuEvent::Mouse, onRow, tree->viewport()->mapToGlobal(onRow));
    QApplication::sendEvent(tree->viewport(), &mouse);
    // Five rows do not reach down to y = 280 in a display 300 high, so this point lies below them.
    QContextMenuEvent empty(QContextMenuEvent::Mouse, QPoint(10, 280), QPoint(10, 280));
    QApplication::sendEvent(tree->viewport(), &empty);
    ASSERT_EQ(view.rowMenus.size(), 3u);
    EXPECT_EQ(view.rowMenus[1].first.id, 2);
    EXPECT_TRUE(view.rowMenus[2].first.IsNull());
    // On the header: the header menu, no row menu.
    QContextMenuEvent header(QContextMenuEvent::Mouse, QPoint(5, 5), QPoint(5, 5));
    QApplication::sendEvent(tree->header()->viewport(), &header);
    EXPECT_EQ(view.headerMenus, 1);
    // Still the three menus from before, so the header's event did not also count as one on a row.
    EXPECT_EQ(view.rowMenus.size(), 3u);
}

TEST_F(ListDisplayTest, HeaderClicksSortThroughTheViewAndMoveTheArrow)
{
    Attach(NumberedNames(5));
    QHeaderView* header = display.GetDetailsControl()->header();
    EXPECT_EQ(header->sortIndicatorSection(), -1);
    const int size = FindISListColumn(3);
    // The signal carries a section, which is the table index, while the view is told the column
    // id. Section 0 arrives as id 1, ascending first and descending on the second click; a click
    // on another column starts ascending again.
    emit header->sectionClicked(0);
    emit header->sectionClicked(0);
    emit header->sectionClicked(size);
    EXPECT_EQ(view.sorts, (std::vector<std::pair<int, bool>>{{1, true}, {1, false}, {3, true}}));
    EXPECT_EQ(header->sortIndicatorSection(), size);
    EXPECT_EQ(header->sortIndicatorOrder(), Qt::AscendingOrder);
    // A sort by a hidden column shows no arrow.
    rows->Sort(10, false);
    // The rows were sorted directly and not by a click, so the display is asked to bring the arrow
    // into line. Column 10 is not among the shown ones.
    display.UpdateSortIndicator();
    EXPECT_EQ(header->sortIndicatorSection(), -1);
}

TEST_F(ListDisplayTest, RenamesOnlyWithText)
{
    Attach(NumberedNames(3));
    CISListItemModel* model = display.GetModel();
    // An empty name is turned down in the model, before the view hears of it.
    EXPECT_FALSE(model->setData(model->index(1, 0), QString(), Qt::EditRole));
    EXPECT_TRUE(view.renames.empty());
    model->setData(model->index(1, 0), QStringLiteral("new name"), Qt::EditRole);
    ASSERT_EQ(view.renames.size(), 1u);
    EXPECT_EQ(view.renames[0].first.id, 2);
    EXPECT_EQ(view.renames[0].second, L"new name");
    view.canRename = false;
    // The view's refusal is enough to make EditLabel fail.
    EXPECT_FALSE(display.EditLabel(SISKey(1, 0)));
}

// In-place rename starts with F2 or with a second, slow click on the row the user clicked;
// the first click on a row the program chose (as the first row of a folder just opened)
// only chooses it. The Return that ends the edit hands the name over and reaches the view
// as no key (a key there would run the row's default command); what is typed stays until
// Return or Esc.
TEST_F(ListDisplayTest, RenameStartsOnF2OrOnASecondClickOfTheUsersOwnRow)
{
    Attach(NumberedNames(5));
    display.resize(400, 300);
    display.show();
    display.activateWindow();
    // Keys and focus need an active window, so the test stops here if the window does not become
    // active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&display));
    // Longer than the double-click time, so two clicks stay two slow ones and do not merge into a
    // double click. The extra 150 ms leave room for the timer.
    const int settle = QApplication::doubleClickInterval() + 150;
    for (UINT mode : {kViewModeDetails, kViewModeList}) {
        SCOPED_TRACE(mode);
        display.SetViewMode(mode);
        // The details and list controls are both item views, which is what makes this cast valid.
        auto* control = static_cast<QAbstractItemView*>(display.GetControl());
        control->setFocus();
        const auto click = [&](int row) {
            QTest::mouseClick(control->viewport(), Qt::LeftButton, {},
                              control->visualRect(display.GetModel()->index(row, 0)).center());
            QTest::qWait(settle);
        };
        // Looks the editor up afresh each time, since one found earlier may have been closed or
        // replaced by then.
        const auto editor = [&]() -> QLineEdit* {
            for (QLineEdit* edit : control->findChildren<QLineEdit*>())
                if (edit->isVisible())
                    return edit;
            return nullptr;
        };

        // New rows, the first one chosen by the program.
        display.Reload();
        display.SetItemSelFocus(SISKey(1, 0), true, true);
        click(0);
        EXPECT_FALSE(Editing(control)) << "the first click renamed";
        click(0);
        // The editor opens when the double-click time has passed: later on a busy machine.
        ASSERT_TRUE(QTest::qWaitFor([&] { return Editing(control); }, 5000)) << "the second click did not rename";
        ASSERT_NE(editor(), nullptr);
        // Emptied just before Return is pressed, so that whatever is in it afterwards comes from
        // ending the edit.
        view.keys.clear();
        editor()->setText(QStringLiteral("renamed"));
        QTest::keyClick(editor(), Qt::Key_Return);
        // Committing and closing an editor can be queued by Qt, so the waiting events run before
        // the result is checked.
        QApplication::processEvents();
        EXPECT_FALSE(Editing(control));
        ASSERT_FALSE(view.renames.empty());
        EXPECT_EQ(view.renames.back(), (std::pair<SISKey, std::wstring>(SISKey(1, 0), L"renamed")));
        // The message is put together only on failure, when there is a key, so front() is not
        // called on an empty list.
        EXPECT_TRUE(view.keys.empty()) << "the view got key " << view.keys.front();

        // A click on another row chooses it; F2 renames it. What is typed stays while the
        // row's data change under the editor (a drop highlight drawn) and while the rows are
        // read again, with its cursor and the keyboard focus; nothing is renamed meanwhile.
        click(2);
        EXPECT_FALSE(Editing(control));
        QTest::keyClick(control, Qt::Key_F2);
        ASSERT_TRUE(Editing(control));
        // Counted rather than cleared: the number must be the same after the highlight and the
        // reload.
        const std::size_t renames = view.renames.size();
        editor()->setText(QStringLiteral("kept"));
        // setText leaves the cursor at the end, at 4. Position 2 therefore shows whether the
        // editor was really left alone or filled again.
        editor()->setCursorPosition(2);
        // The highlight goes to the row being edited, since that is where a change of data could
        // write the old name over the typed one.
        display.SetDropHighlight(SISKey(3, 0), true);
        EXPECT_EQ(editor()->text(), QStringLiteral("kept"));
        display.SetDropHighlight(SISKey(3, 0), false);
        display.Reload();
        ASSERT_TRUE(Editing(control)) << "the rows read again closed the editor";
        EXPECT_EQ(editor()->text(), QStringLiteral("kept"));
        EXPECT_EQ(editor()->cursorPosition(), 2);
        EXPECT_EQ(QApplication::focusWidget(), editor());
        SISKey key;
        std::wstring text;
        EXPECT_TRUE(display.GetItemBeingRenamed(key, text));
        // Key 3 is row 2, the row that F2 was pressed on.
        EXPECT_EQ(key, SISKey(3, 0));
        EXPECT_EQ(view.renames.size(), renames);
        // Esc gives up the edit, so that the next mode starts without an open editor.
        QTest::keyClick(editor(), Qt::Key_Escape);
        QApplication::processEvents();
        EXPECT_FALSE(Editing(control));
    }
}

// The name column grows to the names on screen when new rows show (at most half the list's
// width) and never shrinks; a column the user dragged to a width keeps it.
TEST_F(ListDisplayTest, TheNameColumnFitsTheNamesOnScreenUpToHalfTheWidth)
{
    std::vector<std::wstring> names = NumberedNames(3);
    names[1] = L"holiday_photographs_from_the_summer_part_two.jpg";
    Attach(names);
    display.resize(800, 300);
    display.show();
    // The width depends on the rows actually on screen, so it is read only after the shown window
    // has handled its events.
    qbtest::PumpEvents(20);
    QTreeView* tree = display.GetDetailsControl();
    const int name = FindISListColumn(1);
    // Measured in the tree's own font, so the test does not depend on which font the machine has.
    const int wanted = tree->fontMetrics().horizontalAdvance(QString::fromStdWString(names[1]));
    EXPECT_GE(tree->header()->sectionSize(name), wanted) << "the long name is cut";
    EXPECT_LE(tree->header()->sectionSize(name), tree->viewport()->width() / 2);

    // Longer names than half the width: half the width. Short ones: it stays as wide.
    rows = std::make_shared<CTestRows>(std::vector<std::wstring>{std::wstring(200, L'w')});
    view.rows = rows;
    ASSERT_EQ(display.AttachDataAccess(rows), S_OK);
    display.Reload();
    qbtest::PumpEvents(20);
    const int half = tree->viewport()->width() / 2;
    // 200 letters are far wider than half the list, so the width must be exactly the limit and not
    // just below it.
    EXPECT_EQ(tree->header()->sectionSize(name), half);
    rows = std::make_shared<CTestRows>(NumberedNames(2));
    view.rows = rows;
    ASSERT_EQ(display.AttachDataAccess(rows), S_OK);
    display.Reload();
    qbtest::PumpEvents(20);
    // Two short names would need much less, but the column keeps the half it had grown to.
    EXPECT_EQ(tree->header()->sectionSize(name), half);
}

TEST_F(ListDisplayTest, DetachedRowsShowNothing)
{
    Attach(NumberedNames(3));
    // The fixture still holds the rows, so the empty answers below come from the display having
    // let go of them and not from their being destroyed.
    display.DetachDataAccess();
    EXPECT_FALSE(display.GetModel()->data(display.GetModel()->index(0, 0), Qt::DisplayRole).isValid());
    SISKey key;
    EXPECT_FALSE(display.GetItemKeyAt(0, key));
    EXPECT_EQ(display.FindRowByName(QStringLiteral("row"), 0), -1);
}

// The display over the small catalogue: pictures of the three modes with the sort arrow,
// and the tooltip of the photo.
class ListDisplayCatalogTest : public ListTestCatalog {
protected:
    static std::vector<BYTE> Jpeg()
    {
        QImage image(160, 120, QImage::Format_RGB32);
        for (int y = 0; y < image.height(); ++y) {
            // All three colours stay within 0 to 255: red goes up to 199, green up to 209 and blue
            // down to 81.
            for (int x = 0; x < image.width(); ++x)
                image.setPixel(x, y, qRgb(40 + x, 90 + y, 200 - y));
        }
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "JPEG");
        return {bytes.begin(), bytes.end()};
    }
};

TEST_F(ListDisplayCatalogTest, ShowsTheCatalogueInEveryModeAndATooltip)
{
    OpenSmall(Jpeg());
    auto rows = Rows();
    rows->LoadColumns();
    rows->SetFolder(Load(ids.media));
    // Sorted before the display is attached, so the arrow checked below must come from the state
    // of the rows, without any click.
    rows->Sort(3, false);
    CTestListView view;
    view.rows = rows;
    auto tips = std::make_shared<CISTooltipTextGenerator>(std::make_shared<CExtractISPropStrings>(),
                                                          [this] { return models.catalog->GetCatalog(); },
                                                          [] { return true; });
    CVQISListCtrlWrapperLV display(nullptr, &view, tips);
    display.InitialiseDisplay(nullptr);
    ASSERT_EQ(display.AttachDataAccess(rows), S_OK);
    display.Reload();
    display.resize(640, 260);
    display.show();
    EXPECT_EQ(display.GetDetailsControl()->header()->sortIndicatorSection(), FindISListColumn(3));
    EXPECT_EQ(display.GetDetailsControl()->header()->sortIndicatorOrder(), Qt::DescendingOrder);
    const std::pair<UINT, const char*> modes[] = {
        {kViewModeDetails, "list-details"}, {kViewModeList, "list-list"}, {kViewModeIcons, "list-icons"}};
    for (const auto& [mode, name] : modes) {
        display.SetViewMode(mode);
        // Lets the new control lay itself out and paint before its picture is taken.
        QApplication::processEvents();
        qbtest::SaveScreenshot(&display, name);
    }
    // The photo carries the notes overlay; its tooltip shows the stored picture.
    const int photo = rows->FindRow(ids.photo);
    // A missing photo would be negative and turn into a huge row number in the cast below, so the
    // test ends here.
    ASSERT_GE(photo, 0);
    EXPECT_EQ(rows->GetOverlayIndex(static_cast<unsigned>(photo)), 1);
    display.SetViewMode(kViewModeDetails);
    QTreeView* tree = display.GetDetailsControl();
    const QPoint at = tree->visualRect(display.GetModel()->index(photo, 0)).center();
    QHelpEvent help(QEvent::ToolTip, at, tree->viewport()->mapToGlobal(at));
    // Sending the help event directly spares the test the hover delay.
    QApplication::sendEvent(tree->viewport(), &help);
    CISRowTooltipWnd* tip = display.GetTooltipWnd();
    ASSERT_TRUE(tip->isVisible());
    const QString text = tip->GetDocument().toPlainText();
    EXPECT_TRUE(text.contains(QStringLiteral("photo.jpg [ID: ")));
    EXPECT_TRUE(text.contains(QStringLiteral("640x480")));
    EXPECT_TRUE(text.contains(QStringLiteral("Harbour at dawn")));
    // QTextDocument's resource() is not a const method, hence the cast on a document handed out as
    // const.
    const QVariant picture = const_cast<CISTooltipDocument&>(tip->GetDocument())
                                 .resource(QTextDocument::ImageResource,
                                           QUrl(QString::fromWCharArray(CISTooltipTextGenerator::kPictureName)));
    const QImage image = picture.value<QImage>();
    // 32 by 24 keeps the 4:3 shape of the 160 by 120 picture.
    EXPECT_EQ(image.size(), QSize(32, 24));
    QApplication::processEvents();
    qbtest::SaveScreenshot(tip, "list-tooltip");
    // Nothing else is loaded by the document.
    EXPECT_FALSE(const_cast<CISTooltipDocument&>(tip->GetDocument())
                     .resource(QTextDocument::ImageResource, QUrl(QStringLiteral("file:///etc/hostname")))
                     .isValid());
}

} // namespace
