// The property grid window offscreen: categories and items from the grid model, a reset that
// keeps expansion and selection, edits and right clicks told to the owner through its
// routing (its controller first), multi-line values, the divider.

#include "uifw/widgets/propgrid/CPropertyGridWnd.h"
#include "uifw/widgets/propgrid/VQPropGridPages.h"

#include "core/errors/VQError.h"
#include "platform/ui/widgets/WidgetIds.h"
#include "platform/ui/widgets/WndMessageEvent.h"
#include "testsupport/ui/InputEvents.h"
#include "testsupport/ui/WidgetShots.h"
#include "testsupport/uifw/ScopedStringTable.h"
#include "uifw/propgrid/PropGridNotify.h"
#include "uifw/routing/CMsgTarget.h"
#include "uifw/widgets/routing/VQWidgetRouting.h"

#include <QAbstractItemDelegate>
#include <QApplication>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTreeView>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace QBUI;

namespace {

// One notification as someone saw it.
struct Seen {
    std::string who;
    WPARAM code;
    const CPropGridItem* item;
    bool operator==(const Seen&) const = default;
};

// The owner of a grid: a window with a controller's message map bound by the routing; the
// controller takes the codes it is told to and leaves the rest to the window.
class COwner : public QWidget, public RKMVC::CMsgHandlerI {
public:
    explicit COwner(std::vector<Seen>& log) : m_log(log)
    {
        // Reached only through OnWndMsg below, for the code in takenCode. It logs under the same
        // name as the declining branch there, so a missing "window" entry is what shows that a
        // notification stopped here.
        m_target.GetMsgMap().AddMessage(kMsgPropGridNotify, [this](WPARAM code, LPARAM item) -> LRESULT {
            m_log.push_back({"controller", code, reinterpret_cast<const CPropGridItem*>(item)});
            return 0;
        });
        RouteWidgetMessages(this, *this);
        grid = new QBUI::CPropertyGridWnd(this);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(grid);
        resize(420, 360);
    }
    // Splits the grid's notifications in two. The code in takenCode goes to the message map and
    // ends there; another code is logged and answered with FALSE, which lets the routing pass it
    // to the window's event(). With the default, a value change leaves one entry, "controller",
    // and a right click leaves two, "controller" and then "window".
    BOOL OnWndMsg(UINT message, WPARAM wparam, LPARAM lparam, LRESULT* result) override
    {
        if (message == kMsgPropGridNotify && wparam != takenCode) {
            // Declined: let it go on to the window.
            m_log.push_back({"controller", wparam, reinterpret_cast<const CPropGridItem*>(lparam)});
            return FALSE;
        }
        return m_target.OnWndMsg(message, wparam, lparam, result);
    }
    BOOL OnCmdMsg(UINT, int, void*, SCmdHandlerInfo*) override { return FALSE; }
    bool Query(DWORD) override { return false; }

    QBUI::CPropertyGridWnd* grid = nullptr;
    WPARAM takenCode = kPropGridValueChanged;

protected:
    // Sees a notification after the controller has declined it. The routing delivers it as a
    // CWndMessageEvent with the same code and item, and returning true marks the event as handled.
    bool event(QEvent* e) override
    {
        if (e->type() == QBUI::CWndMessageEvent::EventType()) {
            const auto* msg = static_cast<QBUI::CWndMessageEvent*>(e);
            m_log.push_back({"window", msg->WParam(), reinterpret_cast<const CPropGridItem*>(msg->LParam())});
            return true;
        }
        return QWidget::event(e);
    }

private:
    std::vector<Seen>& m_log;
    CMsgTarget m_target;
};

CPropGridItemPtr Named(CPropGridItemPtr item, UINT id, const std::wstring& caption, const std::wstring& description = {})
{
    item->SetID(id);
    item->SetCaption(caption);
    item->SetDescription(description);
    return item;
}

class PropertyGridWndTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        owner.show();
        Fill(0);
    }
    // Two categories with another between rows of the first; ids from base.
    void Fill(UINT base)
    {
        CPropertyGridUpdateGuard guard(grid().Model());
        grid().Model().AddItem(5551, Named(CPropGridItem::MakeText(L"Holiday 2024"), base + 1, L"Alias", L"The name shown for the item."));
        grid().Model().AddItem(5552, Named(CPropGridItem::MakeNumber(4096), base + 2, L"Size"));
        grid().Model().AddItem(5551, Named(CPropGridItem::MakeMultiLine(L"Beach\nMountains", 3, 42), base + 3,
                                           L"Description", L"Notes about the item, several lines."));
        auto group = Named(CPropGridItem::MakeCheckGroup(), base + 4, L"Indexed kinds");
        group->AddChild(Named(CPropGridItem::MakeCheck(true), base + 5, L"Text files"));
        group->AddChild(Named(CPropGridItem::MakeCheck(false), base + 6, L"Web pages"));
        grid().Model().AddItem(5552, group);
        grid().Model().AddItem(5552, Named(CPropGridItem::MakeSize({128, 96}), base + 7, L"Preview size"));
        // Added last, after rows of category 5552, and still has to appear under 5551: that
        // category ends up with items 1, 3 and 8, the other with 2, 4 and 7, where 5 and 6 are
        // children of 4.
        auto readOnly = Named(CPropGridItem::MakeText(L"2024-07-01 10:00"), base + 8, L"Scanned");
        readOnly->SetReadOnly(true);
        grid().Model().AddItem(5551, readOnly);
    }

    QBUI::CPropertyGridWnd& grid() { return *owner.grid; }
    QTreeView& tree() { return *grid().Tree(); }
    // Looks the item up anew for each call, because a QModelIndex must not be kept across a model
    // reset such as Fill causes.
    QModelIndex Value(UINT id) { return grid().ValueIndexOf(grid().Model().FindItem(id).get()); }
    std::vector<std::wstring> TopLevel()
    {
        std::vector<std::wstring> captions;
        for (int row = 0; row < tree().model()->rowCount(); ++row)
            captions.push_back(tree().model()->index(row, 0).data().toString().toStdWString());
        return captions;
    }

    ScopedStringTable strings{{{5551, "General"}, {5552, "File"}}};
    std::vector<Seen> log;
    // Has to stay below log: members are built in this order and destroyed in reverse, so the
    // vector that COwner refers to exists as long as the window that writes to it.
    COwner owner{log};
};

} // namespace

TEST_F(PropertyGridWndTest, ShowsCategoriesInTheOrderOfTheirFirstItems)
{
    EXPECT_EQ(TopLevel(), (std::vector<std::wstring>{L"General", L"File"}));
    const QModelIndex general = tree().model()->index(0, 0);
    ASSERT_EQ(tree().model()->rowCount(general), 3);
    EXPECT_EQ(tree().model()->index(1, 0, general).data().toString(), "Description");
    EXPECT_EQ(Value(2).data().toString(), "4096");
    EXPECT_EQ(Value(7).data().toString(), "128 x 96");
    EXPECT_EQ(Value(5).data(Qt::CheckStateRole).toInt(), Qt::Checked);
    // The divider at 0.3 of the width.
    qbtest::PumpEvents();
    EXPECT_NEAR(tree().header()->sectionSize(0), tree().viewport()->width() * 0.3, 2);
    qbtest::SaveScreenshot(&owner, "propgrid_categories");
}

TEST_F(PropertyGridWndTest, AResetKeepsExpansionAndSelection)
{
    // Only the second category is collapsed, so the checks after the reset cover both states: a
    // reset that expanded or collapsed everything would fail one of them.
    tree().collapse(tree().model()->index(1, 0));
    tree().setCurrentIndex(Value(3).siblingAtColumn(0));
    EXPECT_EQ(grid().Model().GetSelected()->GetID(), 3u);

    Fill(100); // the same rows under new ids, as a rebuild for another item gives
    EXPECT_TRUE(tree().isExpanded(tree().model()->index(0, 0)));
    EXPECT_FALSE(tree().isExpanded(tree().model()->index(1, 0)));
    // The refill gave the rows new ids, so the selection cannot be found again by id 3; it has to
    // land on the matching row, Description, which now carries 103. The tree's current index and
    // the model's selected item are checked separately, since either could be lost alone.
    EXPECT_EQ(grid().ItemAt(tree().currentIndex())->GetID(), 103u);
    EXPECT_EQ(grid().Model().GetSelected()->GetID(), 103u);
}

TEST_F(PropertyGridWndTest, EditsAndRightClicksReachTheOwnersControllerFirst)
{
    struct Case {
        const char* what;
        UINT id;
        std::function<void(QWidget* editor)> edit;
        PropGridValue value;
    };
    const std::vector<Case> cases = {
        {"text", 1, [](QWidget* e) { static_cast<QLineEdit*>(e)->setText("Summer"); }, std::wstring(L"Summer")},
        {"number", 2, [](QWidget* e) { static_cast<QSpinBox*>(e)->setValue(8192); }, LONG{8192}},
        {"size", 7,
         [](QWidget* e) {
             const auto spins = e->findChildren<QSpinBox*>();
             spins[0]->setValue(160);
             spins[1]->setValue(120);
         },
         SPropGridSize{160, 120}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        log.clear();
        const QModelIndex index = Value(c.id);
        tree().setCurrentIndex(index);
        tree().edit(index);
        QWidget* editor = tree().indexWidget(index);
        if (!editor)
            editor = QApplication::focusWidget();
        ASSERT_NE(editor, nullptr);
        // The focus may sit on an inner widget, such as a spin box within the size editor. The
        // climb stops at the direct child of the viewport, the widget the view knows as the
        // editor; commitData and closeEditor find the edited index by that widget and would do
        // nothing for an inner one.
        while (editor->parentWidget() && editor->parentWidget() != tree().viewport())
            editor = editor->parentWidget();
        c.edit(editor);
        // Emitting the delegate's signal stands for the user finishing the edit: the view answers
        // by writing the editor's value through the delegate into the model. This happens within
        // the emit, so item and log can be checked on the next lines.
        emit tree().itemDelegate()->commitData(editor);
        const CPropGridItemPtr item = grid().Model().FindItem(c.id);
        EXPECT_EQ(item->GetValue(), c.value);
        EXPECT_TRUE(item->IsValueChanged());
        EXPECT_EQ(log, (std::vector<Seen>{{"controller", kPropGridValueChanged, item.get()}}));
        emit tree().itemDelegate()->closeEditor(editor);
    }

    // A check box of a group, toggled in its cell.
    log.clear();
    const CPropGridItemPtr web = grid().Model().FindItem(6);
    // Item 6 starts unchecked in Fill, so this is a real change. No editor is involved; the new
    // state goes to the model under the check role.
    tree().model()->setData(Value(6), Qt::Checked, Qt::CheckStateRole);
    EXPECT_TRUE(web->GetCheck());
    EXPECT_EQ(log, (std::vector<Seen>{{"controller", kPropGridValueChanged, web.get()}}));

    // A right click: the controller declines, the window sees it after.
    log.clear();
    const CPropGridItemPtr size = grid().Model().FindItem(2);
    const QRect cell = tree().visualRect(Value(2));
    // The event carries the same point twice, in viewport and in screen coordinates, and is sent
    // synchronously, so the log is complete when sendEvent returns. The last edit left the current
    // index on item 7; the click must move it to the row under the pointer.
    QContextMenuEvent click(QContextMenuEvent::Mouse, cell.center(), tree().viewport()->mapToGlobal(cell.center()));
    QApplication::sendEvent(tree().viewport(), &click);
    EXPECT_EQ(log, (std::vector<Seen>{{"controller", kPropGridRightClick, size.get()}, {"window", kPropGridRightClick, size.get()}}));
    EXPECT_EQ(grid().ItemAt(tree().currentIndex()), size.get());

    // Read-only items and a value typed again unchanged tell nothing.
    log.clear();
    tree().edit(Value(8));
    EXPECT_EQ(tree().indexWidget(Value(8)), nullptr);
    // Item 1 already holds "Summer" from the first case above, so this commit changes nothing and
    // must stay silent. Without that case it would be a real edit.
    grid().CommitValue(*grid().Model().FindItem(1), std::wstring(L"Summer"));
    EXPECT_TRUE(log.empty());
}

TEST_F(PropertyGridWndTest, AMultiLineValueKeepsItsLineBreaks)
{
    const QModelIndex index = Value(3);
    tree().setCurrentIndex(index.siblingAtColumn(0));
    tree().edit(index);
    auto* editor = tree().viewport()->findChild<QPlainTextEdit*>();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->toPlainText(), "Beach\nMountains");
    // Puts the cursor behind "Mountains" and drops any selection, so that Return and the inserted
    // word extend the text rather than split or replace it.
    editor->moveCursor(QTextCursor::End);
    qbtest::SendKey(editor, Qt::Key_Return); // a new line, the edit goes on
    editor->insertPlainText("Lakes");
    EXPECT_EQ(tree().viewport()->findChild<QPlainTextEdit*>(), editor);
    qbtest::SaveScreenshot(&owner, "propgrid_description_in_edit");
    emit tree().itemDelegate()->commitData(editor);
    emit tree().itemDelegate()->closeEditor(editor);

    EXPECT_EQ(grid().Model().FindItem(3)->GetText(), L"Beach\nMountains\nLakes");
    EXPECT_EQ(Value(3).data().toString(), "Beach\nMountains\nLakes");
    // 42 is the last argument Fill passes to MakeMultiLine for this item; the row may be higher
    // but not lower.
    EXPECT_GE(tree().visualRect(index).height(), 42);
    // The description pane shows the selected item.
    EXPECT_NE(qbtest::DumpWidgetTree(grid().DescriptionPane()).find("Notes about the item"), std::string::npos);
}

// On a page the grid takes the placeholder's place: its slot in a (nested) layout, or its
// geometry on a page without one; a page without placeholder is the internal error.
TEST(PropertyGridPages, TheGridTakesThePlaceholdersPlaceWithItsOwnId)
{
    for (const bool laidOut : {true, false}) {
        SCOPED_TRACE(laidOut);
        QWidget page;
        page.resize(300, 240);
        auto* above = new QWidget(&page);
        auto* placeholder = new QWidget(&page);
        // 10223 is the id by which CreatePageGridOnPlaceholder finds the widget to replace; the
        // grid that takes over answers to 1555 instead.
        QBUI::SetWidgetId(placeholder, 10223);
        auto* below = new QWidget(&page);
        QVBoxLayout* inner = nullptr;
        if (laidOut) {
            auto* outer = new QVBoxLayout(&page);
            outer->addWidget(above);
            // The placeholder sits one layout deeper than the page's own, so a search of the top
            // layout alone would miss it. Its index 0 and stretch 1 in the inner layout are what
            // the grid has to inherit.
            inner = new QVBoxLayout;
            inner->addWidget(placeholder, 1);
            inner->addWidget(below);
            outer->addLayout(inner, 1);
        } else {
            placeholder->setGeometry(10, 40, 200, 150);
        }
        page.show();
        // Read before the call, because the placeholder is gone afterwards and its geometry with
        // it.
        const QRect placed = placeholder->geometry();

        QBUI::CPropertyGridWnd* grid = QBUI::CreatePageGridOnPlaceholder(&page);
        ASSERT_NE(grid, nullptr);
        EXPECT_EQ(QBUI::FindWidgetById(&page, 1555), grid);
        EXPECT_EQ(QBUI::FindWidgetById(&page, 10223), nullptr) << "the placeholder is gone";
        EXPECT_TRUE(grid->isVisible());
        if (laidOut) {
            EXPECT_EQ(inner->indexOf(grid), 0);
            EXPECT_EQ(inner->stretch(0), 1);
        } else {
            EXPECT_EQ(grid->geometry(), placed);
        }
    }
    QWidget bare;
    EXPECT_THROW(QBUI::CreatePageGridOnPlaceholder(&bare), CVQError);
}
