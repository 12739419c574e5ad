// The list views' base over displays that only record what the view asks of them.

#include "views/list/lists/CAppViewCatListBaseImpl.h"
#include "views/list/tests/TestRows.h"

#include "app/messages/CVQMVCMsgISBaseImpl.h"
#include "uifw/widgets/host/CWidgetHostWnd.h"

#include <QWidget>

#include <gtest/gtest.h>

using namespace QBUI;

namespace {

// A display that keeps the modes it was set to and a selection of keys.
class CFakeDisplay : public CVQISListCtrlWrapperBase {
public:
    explicit CFakeDisplay(UINT mode) : mode(mode) {}

    HRESULT AttachDataAccess(const CISListDataAccessPtr& attached) override
    {
        rows = attached;
        return S_OK;
    }
    void DetachDataAccess() override { rows.reset(); }
    bool GetFocusedItem(SISKey& key) override
    {
        key = focused;
        // The key is written even when the answer is false; it is then the null key, which stands
        // for no focus.
        return !focused.IsNull();
    }
    // Positions count from 1, because 0 has to mean that there is no selection or that the walk is
    // over.
    int GetFirstSelectedPosition() override { return selected.empty() ? 0 : 1; }
    // Gives the key at the position and moves the position on. With two keys selected, position 1
    // gives the first and becomes 2, position 2 gives the second and becomes 0, and a further call
    // with 0 returns false and leaves the key as it was.
    bool GetNextSelectedItem(int& position, SISKey& key) override
    {
        if (position < 1 || position > static_cast<int>(selected.size()))
            return false;
        key = selected[static_cast<std::size_t>(position - 1)];
        position = position < static_cast<int>(selected.size()) ? position + 1 : 0;
        return true;
    }
    unsigned GetSelectedCount() override { return static_cast<unsigned>(selected.size()); }
    bool GetFirstSelectedRow(int& row) override
    {
        // Keys can stay selected after the rows are detached, so both are checked. A selected key
        // that the rows no longer hold is also answered with false, through the negative row
        // below.
        if (selected.empty() || !rows)
            return false;
        row = rows->FindRow(selected.front());
        return row >= 0;
    }
    // The sign is tested before the cast, since -1 would turn into a huge unsigned row number.
    bool GetItemKeyAt(int row, SISKey& key) override { return rows && row >= 0 && rows->GetItemKey(static_cast<unsigned>(row), key); }
    void ClearSelection() override
    {
        selected.clear();
        focused = SISKey();
    }
    void EnsureVisible(const SISKey&) override {}
    void SelectAll() override {}
    void Reload() override { ++reloads; }
    void UpdateSortIndicator() override {}
    // Adds to the selection and neither clears it nor looks for duplicates: selecting one key
    // twice lists it twice. A false flag leaves that part of the state alone, so deselecting takes
    // ClearSelection.
    void SetItemSelFocus(const SISKey& key, bool focus, bool select) override
    {
        if (select)
            selected.push_back(key);
        if (focus)
            focused = key;
    }
    void SetDropHighlight(const SISKey&, bool) override {}
    bool EditLabel(const SISKey&) override { return false; }
    bool HitTest(const QPoint&, SISKey&) override { return false; }
    QWidget* GetControl() override { return this; }
    bool GetColumnID(int, int&) override { return false; }
    void ShowColumnsMenu(const QPoint&) override {}
    void OnColumnShown(int, bool) override {}
    void UpdateAndRedraw() override {}
    UINT GetViewMode() override { return mode; }
    void SetViewMode(UINT command) override
    {
        mode = command;
        modes.push_back(command);
    }

    UINT mode;
    // The commands in the order they came. The constructor's mode is not among them, so an entry
    // proves that the view passed a command on.
    std::vector<UINT> modes;
    // Null until AttachDataAccess and again after DetachDataAccess.
    CISListDataAccessPtr rows;
    SISKeyArray selected;
    SISKey focused;
    int reloads = 0;
};

// A list view over fake displays and given rows that counts the item messages it handles.
class CFakeListView : public CAppViewCatListBaseImpl {
public:
    explicit CFakeListView(std::shared_ptr<CTestRows> rows) : CAppViewCatListBaseImpl(1, 0, {}), m_rows(std::move(rows))
    {
    }

    // The displays are null until CreateDisplays runs during CreateWnd. They become children of
    // the widget given there, which owns them; these pointers only let the tests look inside.
    CFakeDisplay* list = nullptr;
    CFakeDisplay* thumbs = nullptr;
    CFakeDisplay* report = nullptr;
    int added = 0;
    int changed = 0;
    int deleted = 0;

protected:
    SCatListDisplays CreateDisplays(QWidget* parent) override
    {
        list = new CFakeDisplay(kViewModeDetails);
        thumbs = new CFakeDisplay(kViewModeThumbnails);
        report = new CFakeDisplay(kViewModeReport);
        for (CFakeDisplay* display : {list, thumbs, report})
            display->setParent(parent);
        return {list, thumbs, report};
    }
    // Each call gives the same rows object, so a test can compare a display's rows with the
    // fixture's by pointer.
    CISListDataAccessPtr GetDataAccess() override { return m_rows; }
    void OnItemsAdded(const CVQMVCMsgISAddedImpl&) override { ++added; }
    void OnItemsChanged(const CVQMVCMsgISChangedImpl&) override { ++changed; }
    void OnItemsDeleted(const CVQMVCMsgISDeletedImpl&) override { ++deleted; }

private:
    std::shared_ptr<CTestRows> m_rows;
};

class CatListViewBaseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Only the window is made here. Initialise is left to each test, because some check what
        // the view does before it or what it returns.
        host = view->CreateWnd(&parentHost, 1);
        ASSERT_NE(view->list, nullptr);
    }

    // Declared first and so destroyed last: the host, the view and the parent's host are gone
    // before the widget they were built on.
    QWidget parent;
    QBUI::CWidgetHostWnd parentHost{&parent, false};
    std::shared_ptr<CTestRows> rows = std::make_shared<CTestRows>(NumberedNames(5));
    std::shared_ptr<CFakeListView> view = std::make_shared<CFakeListView>(rows);
    std::shared_ptr<CHostWndI> host;
};

TEST_F(CatListViewBaseTest, ItsOwnAddedAndChangedMessagesAreIgnoredButNeverADeletion)
{
    const int own = view->ObserverHint();
    const int other = own + 1;
    CVQMVCMsgISAddedImpl added(SISKeyArray{SISKey(1, 0)});
    CVQMVCMsgISChangedImpl changed(SISChangeRecords{{SISKey(1, 0), 4, 0}});
    CVQMVCMsgISDeletedImpl deleted(SISKeyArray{SISKey(1, 0)});
    struct SCase {
        const char* label;
        RKMVC::CMessageI* message;
        int hint;
        int added, changed, deleted;
    } cases[] = {
        {"added by another", &added, other, 1, 0, 0},
        {"added by the view", &added, own, 0, 0, 0},
        {"changed by another", &changed, 0, 0, 1, 0},
        {"changed by the view", &changed, own, 0, 0, 0},
        {"deleted by another", &deleted, other, 0, 0, 1},
        {"deleted by the view", &deleted, own, 0, 0, 1},
        {"no message", nullptr, other, 0, 0, 0},
    };
    // The hint is another's, so this message would be counted after Initialise; the 0 below comes
    // from the missing initialisation alone.
    view->Update(nullptr, other, &added);
    EXPECT_EQ(view->added, 0) << "a view that is not initialised ignores every message";
    ASSERT_EQ(view->Initialise(nullptr), S_OK);
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.label);
        // Cleared for each case, so that the expected counts are plain 0 or 1 and do not depend on
        // the order of the cases.
        view->added = view->changed = view->deleted = 0;
        view->Update(nullptr, c.hint, c.message);
        EXPECT_EQ(view->added, c.added);
        EXPECT_EQ(view->changed, c.changed);
        EXPECT_EQ(view->deleted, c.deleted);
    }
    EXPECT_NE(CFakeListView(rows).ObserverHint(), own) << "every view has a hint of its own";
}

TEST_F(CatListViewBaseTest, EachModeShowsItsDisplayAndIconsFromTheReportGoBackToTheList)
{
    ASSERT_EQ(view->Initialise(nullptr), S_OK);
    EXPECT_EQ(view->GetCurrentDisplay(), view->list);
    // One view runs through the cases in order, so each starts in the mode the one before it left.
    // The report comes right before icons and before details to show that both lead from it back
    // to the list display, which serves list, icons and details alike.
    struct SCase {
        UINT command;
        CFakeDisplay* shown;
    } cases[] = {
        {kViewModeReport, view->report}, {kViewModeIcons, view->list},  {kViewModeThumbnails, view->thumbs},
        {kViewModeList, view->list},     {kViewModeReport, view->report}, {kViewModeDetails, view->list},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.command);
        view->SetViewMode(c.command);
        EXPECT_EQ(view->GetCurrentDisplay(), c.shown);
        EXPECT_EQ(view->GetViewMode(), c.command);
        EXPECT_EQ(c.shown->modes.back(), c.command);
        // Asks isHidden and not isVisible: the parent is never shown, so isVisible would be false
        // for all three displays, whichever is current.
        for (CFakeDisplay* display : {view->list, view->thumbs, view->report})
            EXPECT_EQ(display->isHidden(), display != c.shown);
        // The display switched to shows the rows with the first one selected.
        EXPECT_GT(c.shown->reloads, 0);
        EXPECT_EQ(c.shown->focused, SISKey(1, 0));
    }
}

TEST_F(CatListViewBaseTest, InitialiseSortsAndAttachesTheRowsAndReleaseLetsThemGo)
{
    EXPECT_EQ(view->Initialise(nullptr), S_OK);
    // The test sets no sort order itself; column 1 ascending is what Initialise gives the rows.
    EXPECT_EQ(rows->sortColumn, 1);
    EXPECT_TRUE(rows->sortAscending);
    // The two hidden displays get the rows as well as the current one, and all share the one
    // object.
    for (CFakeDisplay* display : {view->list, view->thumbs, view->report})
        EXPECT_EQ(display->rows, rows);
    EXPECT_EQ(view->list->focused, SISKey(1, 0));
    view->Release();
    EXPECT_FALSE(view->IsInitialised());
    // The displays belong to the parent widget and outlive Release, so they can still be read
    // here; what they lose is their rows.
    for (CFakeDisplay* display : {view->list, view->thumbs, view->report})
        EXPECT_EQ(display->rows, nullptr);
}

} // namespace
