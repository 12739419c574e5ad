// The three category dialogs over a real catalogue: the selection of a set of items with a
// partly selected category, a category made, checked and assigned on OK, cancelling with
// edits, Escape and Return while a name is edited, the manager's buttons, and the count of
// edits that could not be saved; categories moved by dragging their nodes with the mouse.

#include "dialogs/categories/CVQDlgISCtgAssign.h"

#include "core/resources/VQResources.h"
#include "platform/ui/taskdialog/CTaskDialog.h"
#include "platform/ui/widgets/WidgetIds.h"
#include "services/settings/CVQAppSettings.h"
#include "testsupport/catalog/ItemCatalogFixture.h"
#include "testsupport/catalog/ItemCategories.h"
#include "testsupport/ui/WidgetShots.h"
#include "uifw/widgets/dialogs/VQDialogIds.h"
#include "uifw/widgets/dnd/CDragDropHookQtImpl.h"
#include "views/list/dnd/CDragFeatureSupportISCtgDlgImpl.h"
#include "dialogs/categories/CVQISCategoriesCtrl.h"

#include <QApplication>
#include <QCheckBox>
#include <QCursor>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <deque>
#include <initializer_list>

namespace {

// Answers the categories tree's questions with Yes.
class CCtgDialogQuestions : public CVQUIQuestionerI, public CVQUICntxI {
public:
    // Questions put here never reach boxes, which only the task dialog hook fills. So a test that
    // deletes a category through the tree can still expect boxes to be empty.
    void Ask(const SUIQuestion&, SUIAnswer& answer) override { answer.answer = UIANSWER_YES; }
    CVQProgressIndPtr GetProgressInd() override { return nullptr; }
    CVQStatusTextPtr GetStatusText() override { return nullptr; }
    CVQBreakerPtr GetBreaker() override { return nullptr; }
    // Hands out the object itself as the questioner. The result is null until SetUp has filled
    // self.
    CVQUIQuestionerPtr GetQuestioner() override { return self.lock(); }
    void BeginWait() override {}
    void EndWait() override {}

    // Weak, since a shared pointer to itself would keep the object alive for good. It can only be
    // set from outside, once make_shared has returned the owner.
    std::weak_ptr<CVQUIQuestionerI> self;
};

// The starting state the expectations rest on: item one carries Archive and Backup, item two
// carries Backup alone. Over both items Archive is therefore partly selected and Backup fully.
// Both categories lie directly below the root.
class CategoryDialogs : public ::testing::Test, public ItemCatalogFixture {
protected:
    void SetUp() override
    {
        SetRCDllFolder(QB_DATA_DIR L"/rcdll");
        LoadResourceModules();
        // Each box is recorded first and answered afterwards, so the size of boxes counts refused
        // boxes too. An empty queue rejects the box, which keeps an unexpected one from blocking
        // the run; it then shows up as a surplus entry in boxes.
        QBUI::CTaskDialog::SetAutoAnswerHook([this](QMessageBox& box) {
            boxes.push_back(box.text().toStdWString());
            if (answers.empty()) {
                box.reject();
                return;
            }
            QBUI::ClickTaskDialogButton(box, answers.front());
            answers.pop_front();
        });
        Create();
        questions->self = questions;
        module = Catalog()->GetCategoriesModule();
        a = module->AddCategory(L"Archive", module->GetRoot());
        b = module->AddCategory(L"Backup", module->GetRoot());
        one = MakeChild(Root(), L"one");
        two = MakeChild(Root(), L"two");
        Give(one, {a, b});
        Give(two, {b});
    }
    void TearDown() override
    {
        // The hook is set globally and captures this fixture, so it has to go before the fixture
        // does.
        QBUI::CTaskDialog::SetAutoAnswerHook({});
        SetRCDllFolder(L"");
    }

    // Returned by value: a test may alter its copy, as the drag fixture does when it sets
    // dragDrop.
    SCtgDialogEnv Env() const { return {Catalog(), questions, settings, nullptr}; }
    static void Give(const CVQISPtr& item, std::initializer_list<CVQISCategoryPtr> categories)
    {
        qbtest::GiveCategories(item, categories);
    }
    static bool Has(const CVQISPtr& item, const CVQISCategoryPtr& category) { return qbtest::HasCategory(item, category); }
    std::shared_ptr<CVQISCol> BothItems() const
    {
        auto items = std::make_shared<CVQISCol>();
        items->Add(one);
        items->Add(two);
        return items;
    }
    // Uses show and not exec, so control comes back to the test, which then calls accept or reject
    // itself and reads result.
    static void Show(QDialog& dialog)
    {
        dialog.show();
        QApplication::processEvents();
    }
    // Gives null when no widget has the id or when that widget is not a push button. The tests use
    // the result unchecked, so a wrong id ends in a crash and not in a failed expectation.
    static QPushButton* Button(QWidget& dialog, UINT id)
    {
        return qobject_cast<QPushButton*>(QBUI::FindWidgetById(&dialog, static_cast<int>(id)));
    }
    static HCTGNODE Node(CVQDlgISCtgBase& dialog, const CVQISCategoryPtr& category)
    {
        return dialog.GetControl().GetManager().GetHandleByCategory(category);
    }
    // Types the text into the open name editor and ends it with the key.
    static void TypeName(CVQDlgISCtgBase& dialog, const QString& text, Qt::Key key = Qt::Key_Return)
    {
        // Takes the first line edit below the tree, hence no earlier editor may linger. The ASSERT
        // leaves only this helper; the calling test runs on after it.
        auto* editor = dialog.GetControl().findChild<QLineEdit*>();
        ASSERT_NE(editor, nullptr);
        editor->setText(text);
        QTest::keyClick(editor, key);
        // processEvents outside a running event loop does not carry out deferred deletions, so
        // they are sent separately below.
        QApplication::processEvents();
        // The closed editor goes, so that the next edit finds its own.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Null when the root has no child of that name; the tests use this to show that a category is
    // not yet, or no longer, in the catalogue.
    CVQISCategoryPtr ChildNamed(const std::wstring& name) const { return qbtest::RootCategoryNamed(*module, name); }

    std::shared_ptr<CCtgDialogQuestions> questions = std::make_shared<CCtgDialogQuestions>();
    std::shared_ptr<CVQAppSettings> settings = std::make_shared<CVQAppSettings>();
    CVQCatModuleISCtgPtr module;
    CVQISCategoryPtr a, b;
    CVQISPtr one, two;
    std::vector<std::wstring> boxes;
    // Button ids for the boxes to come, taken from the front, one for each box.
    std::deque<int> answers;
};

TEST_F(CategoryDialogs, TheItemsSelectionShowsWhatAllOrSomeOfThemCarry)
{
    CVQDlgISCtgAssign dialog(Env(), BothItems());
    dialog.SetCaptionOverride(L"Categories of the selected items");
    Show(dialog);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Categories of the selected items"));
    EXPECT_EQ(dialog.GetControl().GetSelectionValue(Node(dialog, a)), svPartial);
    EXPECT_EQ(dialog.GetControl().GetSelectionValue(Node(dialog, b)), svSelected);
    EXPECT_EQ(dialog.GetControl().GetSelectionValue(dialog.GetControl().GetRootNode()), svNone);
    // The same check box is expected to be disabled in the manager and in the selection dialog,
    // which are given no items.
    EXPECT_TRUE(dialog.findChild<QCheckBox*>()->isEnabled()) << "the nested option belongs to the items";
    qbtest::SaveScreenshot(&dialog, "dialogs-categories-assign");
}

TEST_F(CategoryDialogs, ANewCategoryCheckedAndConfirmedIsMadeAndAssigned)
{
    CVQDlgISCtgAssign dialog(Env(), BothItems());
    Show(dialog);
    CVQISCategoriesCtrl& control = dialog.GetControl();
    // The new category is made below the selected node; selecting the root makes Live a direct
    // child, where the loop below and ChildNamed look for it.
    control.SelectNode(control.GetRootNode());
    Button(dialog, CVQDlgISCtgBase::kBtnNew)->click();
    TypeName(dialog, QStringLiteral("Live"));
    // Node() needs a category object, and the catalogue has none for Live before OK, so the new
    // node is found by its text.
    HCTGNODE live = 0;
    for (const HCTGNODE node : control.GetChildNodes(control.GetRootNode())) {
        if (control.GetNodeText(node) == L"Live")
            live = node;
    }
    ASSERT_NE(live, 0u);
    EXPECT_EQ(ChildNamed(L"Live"), nullptr) << "nothing reaches the catalogue before OK";
    EXPECT_EQ(control.ToggleSelectionValue(live), svSelected);
    // Backup starts selected, as both items carry it, so one toggle clears it and asks for its
    // removal from both.
    EXPECT_EQ(control.ToggleSelectionValue(Node(dialog, b)), svUnselected);

    dialog.accept();
    ASSERT_EQ(dialog.result(), QDialog::Accepted);
    const CVQISCategoryPtr made = ChildNamed(L"Live");
    ASSERT_NE(made, nullptr);
    // accept has put Live into the catalogue; giving it to the items is a separate step, which the
    // dialog hands out and the caller runs.
    ASSERT_EQ(dialog.GetAssignStep()(), S_OK);
    for (const CVQISPtr& item : {one, two}) {
        EXPECT_TRUE(Has(item, made));
        EXPECT_FALSE(Has(item, b));
    }
    EXPECT_TRUE(Has(one, a)) << "a category left partly selected stays where it was";
    // The other half of the partial state: Archive is neither taken from item one nor given to
    // item two.
    EXPECT_FALSE(Has(two, a));
    EXPECT_TRUE(boxes.empty());
}

TEST_F(CategoryDialogs, CancellingWithEditsAsksAndChangesNothing)
{
    // Traced: {7, true, true} renames, gets one box and stays open; {6, true, false} renames, gets
    // one box and closes; {0, false, false} edits nothing and closes without a box.
    struct Case {
        int answer; // to the question; 0: none asked
        bool edit;
        bool open;
    } const cases[] = {{7, true, true}, {6, true, false}, {0, false, false}};
    for (const auto& c : cases) {
        boxes.clear();
        CVQDlgISCtgBase dialog(Env());
        Show(dialog);
        if (c.edit) {
            dialog.GetControl().SelectNode(Node(dialog, a));
            Button(dialog, CVQDlgISCtgBase::kBtnRename)->click();
            TypeName(dialog, QStringLiteral("Attic"));
            // Queued after the edit and just before reject, so that the discard question is the
            // box that takes it.
            answers = {c.answer};
        }
        dialog.reject();
        EXPECT_EQ(dialog.isVisible(), c.open) << c.answer;
        ASSERT_EQ(boxes.size(), c.edit ? 1u : 0u) << c.answer;
        if (c.edit) {
            EXPECT_EQ(boxes[0], LoadResStringOrThrow(CVQDlgISCtgBase::kIdsAskDiscard));
        }
        if (c.open) {
            EXPECT_EQ(dialog.GetControl().GetNodeText(Node(dialog, a)), L"Attic") << "No keeps the edits";
        }
        // Holds in each case, even where the dialog still shows Attic: the rename lives in the
        // dialog's tree until OK.
        EXPECT_EQ(a->GetText(), L"Archive");
        answers.clear();
    }
}

TEST_F(CategoryDialogs, EscapeAndReturnWhileRenamingEndOnlyTheRenaming)
{
    CVQDlgISCtgBase dialog(Env());
    Show(dialog);
    // Both cases type Attic, so the key alone decides which name stays. Escape has to come first:
    // after Return the node is called Attic, and the expected Archive would no longer be there to
    // return to.
    const struct {
        Qt::Key key;
        const wchar_t* name;
    } cases[] = {{Qt::Key_Escape, L"Archive"}, {Qt::Key_Return, L"Attic"}};
    for (const auto& c : cases) {
        dialog.GetControl().SelectNode(Node(dialog, a));
        dialog.GetControl().EditSelectedLabel();
        TypeName(dialog, QStringLiteral("Attic"), c.key);
        EXPECT_TRUE(dialog.isVisible()) << c.key;
        // A rejected dialog also has result 0, so this rules out acceptance only; the visibility
        // check above rules out a rejection.
        EXPECT_EQ(dialog.result(), 0) << c.key;
        EXPECT_EQ(dialog.GetControl().GetNodeText(Node(dialog, a)), c.name);
    }
}

TEST_F(CategoryDialogs, TheManagerEditsButNeverChecksAndTheRootStaysPut)
{
    CVQDlgISCtgBase dialog(Env());
    Show(dialog);
    qbtest::SaveScreenshot(&dialog, "dialogs-categories-manage");
    EXPECT_FALSE(dialog.GetControl().HasCheckBoxes());
    EXPECT_FALSE(dialog.findChild<QCheckBox*>()->isEnabled());
    // The root is selected from the start, which is why Rename and Delete are expected to be
    // disabled until Backup is selected.
    EXPECT_EQ(dialog.GetControl().GetSelectedNode(), dialog.GetControl().GetRootNode());
    EXPECT_FALSE(Button(dialog, CVQDlgISCtgBase::kBtnRename)->isEnabled());
    EXPECT_FALSE(Button(dialog, CVQDlgISCtgBase::kBtnDelete)->isEnabled());
    dialog.GetControl().SelectNode(Node(dialog, b));
    EXPECT_TRUE(Button(dialog, CVQDlgISCtgBase::kBtnRename)->isEnabled());
    // The tree's question is answered with Yes by the questioner, without a box. The catalogue is
    // looked at after accept, which carries out the deletion.
    Button(dialog, CVQDlgISCtgBase::kBtnDelete)->click();
    dialog.accept();
    EXPECT_EQ(ChildNamed(L"Backup"), nullptr);
    EXPECT_EQ(dialog.GetFailedEdits(), 0u);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(CategoryDialogs, EditsThatCannotBeSavedAreCountedAndTold)
{
    CVQDlgISCtgBase dialog(Env());
    Show(dialog);
    // Two pending edits, deleting Archive and renaming Backup, of which the first will fail. This
    // shows both the count of 1 and that a failure does not stop the other edit.
    dialog.GetControl().SelectNode(Node(dialog, a));
    Button(dialog, CVQDlgISCtgBase::kBtnDelete)->click();
    dialog.GetControl().SelectNode(Node(dialog, b));
    dialog.GetControl().EditSelectedLabel();
    TypeName(dialog, QStringLiteral("Bin"));
    // Another window deletes the category meanwhile: the dialog's delete finds it gone.
    ASSERT_TRUE(module->DeleteCategory(a));
    answers = {kIdOk};
    dialog.accept();
    // A failed edit does not hold the dialog open; the user is told in one box and OK still counts
    // as accepted.
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.GetFailedEdits(), 1u);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find(L"1 of the category changes"), std::wstring::npos);
    EXPECT_EQ(b->GetText(), L"Bin") << "the other edit was saved";
}

TEST_F(CategoryDialogs, TheSelectionDialogReportsCheckedAndClearedCategories)
{
    // The state the dialog's results are measured against. Archive goes from selected to
    // unselected and is reported as removed; Backup goes from partial to selected and is reported
    // as added.
    auto initial = std::make_shared<CtgSelectionMap>();
    (*initial)[a] = svSelected;
    (*initial)[b] = svPartial;
    CVQDlgISCtgSelBase dialog(Env(), initial);
    Show(dialog);
    qbtest::SaveScreenshot(&dialog, "dialogs-categories-select");
    EXPECT_FALSE(dialog.findChild<QCheckBox*>()->isEnabled());
    EXPECT_EQ(dialog.GetControl().ToggleSelectionValue(Node(dialog, a)), svUnselected);
    // A partial category becomes selected with one toggle; it does not pass through unselected.
    EXPECT_EQ(dialog.GetControl().ToggleSelectionValue(Node(dialog, b)), svSelected);
    dialog.accept();
    EXPECT_TRUE(dialog.GetAddedCategories()->Contains(b));
    EXPECT_EQ(dialog.GetAddedCategories()->GetCount(), 1u);
    EXPECT_TRUE(dialog.GetRemovedCategories()->Contains(a));
    EXPECT_EQ(dialog.GetRemovedCategories()->GetCount(), 1u);
}

// The manager dialog as the program opens it: modal over the main window, whose drag
// controller runs the drags of the dialog's tree. Archive holds Old; Copies holds a
// category named like Archive in other letters.
class CategoryDialogDrags : public CategoryDialogs {
protected:
    void SetUp() override
    {
        CategoryDialogs::SetUp();
        old = module->AddCategory(L"Old", a);
        copies = module->AddCategory(L"Copies", module->GetRoot());
        module->AddCategory(L"ARCHIVE", copies);
        // The frame ends at x = 200 and the dialog is moved to x = 260, so the two do not cover
        // each other.
        frame.setGeometry(0, 0, 200, 200);
        frame.show();
        QBUI::CDragDropHookQtImpl::Hook(*controller, &frame);
        SCtgDialogEnv env = Env();
        // The controller is hooked to the frame, not to the dialog; the dialog learns of it
        // through this field alone.
        env.dragDrop = controller;
        dialog = std::make_unique<CVQDlgISCtgBase>(env, &frame);
        dialog->setWindowModality(Qt::ApplicationModal);
        dialog->move(260, 20);
        Show(*dialog);
        // The mouse events go to the dialog's native window, which must exist and be exposed
        // before the first press.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
        // A child of a collapsed node has no visible rectangle, so At() could not give a point on
        // Old.
        dialog->GetControl().expandAll();
        ASSERT_NE(dialog->GetDragSupport(), nullptr);
    }
    void TearDown() override
    {
        // A test that fails halfway may leave a drag running. It is ended while the dialog's tree
        // still exists, and the dialog goes before the base class takes away the box hook and the
        // resources.
        controller->CancelDrag();
        dialog.reset();
        CategoryDialogs::TearDown();
    }

    CVQISCategoriesCtrl& Tree() const { return dialog->GetControl(); }
    HCTGNODE NodeOf(const CVQISCategoryPtr& category) const { return category ? Node(*dialog, category) : Tree().GetRootNode(); }
    // The middle of the category's node (the root for null), in the dialog.
    QPoint At(const CVQISCategoryPtr& category) const
    {
        // The rectangle is in viewport coordinates, while the events are sent to the dialog's
        // window, hence the mapping. The point lies 12 pixels right of the item's left edge, at
        // half its height.
        const QRect r = Tree().visualItemRect(Tree().ItemOf(NodeOf(category)));
        return Tree().viewport()->mapTo(dialog.get(), QPoint(r.left() + 12, r.center().y()));
    }
    void StartOn(const CVQISCategoryPtr& category)
    {
        QTest::mousePress(dialog->windowHandle(), Qt::LeftButton, {}, At(category));
        // A press alone starts no drag. The pointer has to travel the start distance, so it goes 4
        // pixels further: with a distance of 10 it moves 14 to the right, within the same row.
        QTest::mouseMove(dialog->windowHandle(), At(category) + QPoint(QApplication::startDragDistance() + 4, 0));
    }
    void MoveTo(const CVQISCategoryPtr& category) { QTest::mouseMove(dialog->windowHandle(), At(category)); }
    void DropOn(const CVQISCategoryPtr& category)
    {
        MoveTo(category);
        QTest::mouseRelease(dialog->windowHandle(), Qt::LeftButton, {}, At(category));
    }
    HCTGNODE ParentNodeOf(const CVQISCategoryPtr& category) const { return Tree().GetParentNode(NodeOf(category)); }
    static Qt::CursorShape Cursor()
    {
        const QCursor* c = QGuiApplication::overrideCursor();
        // BitmapCursor stands for no override cursor; it differs from both shapes the tests
        // expect, so a missing cursor fails the comparison.
        return c ? c->shape() : Qt::BitmapCursor;
    }

    RKUIMFC::CDragDropControllerPtr controller = std::make_shared<RKUIMFC::CDragDropController>();
    QWidget frame;
    // The frame is the dialog's Qt parent and would delete it too. Declared after the frame, the
    // dialog is destroyed first and takes itself off the parent, so it is not deleted twice.
    std::unique_ptr<CVQDlgISCtgBase> dialog;
    CVQISCategoryPtr old, copies;
};

TEST_F(CategoryDialogDrags, ACategoryDroppedOnAnotherMovesBelowItOnOK)
{
    StartOn(a);
    ASSERT_TRUE(controller->GetDragTask()) << "the drag started";
    EXPECT_EQ(Tree().GetSelectedNode(), NodeOf(a));
    MoveTo(b);
    EXPECT_EQ(Cursor(), Qt::ArrowCursor);
    EXPECT_TRUE(Tree().IsDropHighlighted(NodeOf(b)));
    qbtest::SaveScreenshot(dialog.get(), "dialogs-categories-drag");
    DropOn(b);
    EXPECT_FALSE(controller->GetDragTask());
    EXPECT_FALSE(Tree().IsDropHighlighted(NodeOf(b))) << "the highlight goes with the drag";
    EXPECT_EQ(ParentNodeOf(a), NodeOf(b));
    EXPECT_EQ(ParentNodeOf(old), NodeOf(a)) << "the subtree moves along";
    // Until OK only the tree has the new parent. After accept the same comparison is made against
    // Backup's ID.
    EXPECT_EQ(a->GetParent()->GetID(), module->GetRoot()->GetID()) << "nothing reaches the catalogue before OK";
    dialog->accept();
    EXPECT_EQ(a->GetParent()->GetID(), b->GetID());
}

TEST_F(CategoryDialogDrags, RefusedDropsMoveNothing)
{
    struct SCase {
        const char* what;
        // NodeOf and At turn null into the root node, so the root needs no category object here.
        CVQISCategoryPtr target; // null: the root
    };
    const SCase cases[] = {
        {"onto itself", a},
        {"below itself", old},
        {"onto its present parent", nullptr},
        {"onto a category with a child of its name in other letters", copies},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        StartOn(a);
        ASSERT_TRUE(controller->GetDragTask());
        MoveTo(c.target);
        MoveTo(c.target);
        EXPECT_EQ(Cursor(), Qt::ForbiddenCursor);
        DropOn(c.target);
        EXPECT_FALSE(controller->GetDragTask());
        // Archive is back below the root after each refusal, so every case starts from the same
        // tree.
        EXPECT_EQ(ParentNodeOf(a), Tree().GetRootNode());
        // A refused drop must not count as an edit either.
        EXPECT_FALSE(Tree().GetManager().IsModified());
    }
    // The root is never dragged.
    StartOn(nullptr);
    EXPECT_FALSE(controller->GetDragTask());
    // Ends the press that StartOn began, so that no button stays down after the test.
    QTest::mouseRelease(dialog->windowHandle(), Qt::LeftButton, {}, At(nullptr));
}

TEST_F(CategoryDialogDrags, EscapeAndCancelDuringADragEndOnlyTheDrag)
{
    for (const bool escape : {true, false}) {
        SCOPED_TRACE(escape ? "Escape" : "Cancel");
        StartOn(a);
        MoveTo(b);
        ASSERT_TRUE(controller->GetDragTask());
        if (escape)
            QTest::keyClick(dialog.get(), Qt::Key_Escape);
        else
            dialog->reject();
        EXPECT_FALSE(controller->GetDragTask());
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(dialog->result(), 0);
        EXPECT_FALSE(Tree().IsDropHighlighted(NodeOf(b)));
        // The mouse button is still down after the drag was ended. Letting it go over Backup must
        // not act as a drop, which the parent check below confirms.
        QTest::mouseRelease(dialog->windowHandle(), Qt::LeftButton, {}, At(b));
        EXPECT_EQ(ParentNodeOf(a), Tree().GetRootNode());
    }
    QTest::keyClick(dialog.get(), Qt::Key_Escape);
    EXPECT_FALSE(dialog->isVisible()) << "without a drag Escape closes the dialog";
}

} // namespace
