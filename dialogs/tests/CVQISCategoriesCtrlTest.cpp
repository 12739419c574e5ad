// The categories tree of the category dialogs over a real catalogue: filling, new names,
// refused renames, the three-state check boxes under the mouse and the keyboard, the root
// that cannot be checked, renamed, deleted or dragged, deleting after the question, moving
// a checked category, and the changes a confirmed dialog reads.

#include "dialogs/categories/CVQISCategoriesCtrl.h"

#include "core/resources/VQResources.h"
#include "platform/ui/taskdialog/CTaskDialog.h"
#include "model/categories/CVQISCategoriesColROEx.h"
#include "testsupport/catalog/ItemCatalogFixture.h"
#include "testsupport/ui/InputEvents.h"
#include "testsupport/ui/WidgetShots.h"

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Answers every question with one answer and keeps the questions.
class CQuestionsDouble : public CVQUIQuestionerI, public CVQUICntxI {
public:
    // The question is kept before the answer is given, so a test sets reply first, acts, and then
    // reads asked to see what the control wanted to know.
    void Ask(const SUIQuestion& question, SUIAnswer& answer) override
    {
        asked.push_back(question);
        answer.answer = reply;
    }
    CVQProgressIndPtr GetProgressInd() override { return nullptr; }
    CVQStatusTextPtr GetStatusText() override { return nullptr; }
    CVQBreakerPtr GetBreaker() override { return nullptr; }
    // Gives null until SetUp has stored the pointer, so the control must not be made before that.
    CVQUIQuestionerPtr GetQuestioner() override { return questioner.lock(); }
    void BeginWait() override {}
    void EndWait() override {}

    UINT reply = UIANSWER_YES;
    std::vector<SUIQuestion> asked;
    // Points back at this very object. It is weak because a shared pointer here would make the
    // object own itself, and it would never be freed.
    std::weak_ptr<CVQUIQuestionerI> questioner;
};

class CategoriesCtrl : public ::testing::Test, public ItemCatalogFixture {
protected:
    // The order matters: the resource modules come before anything that loads texts, the catalogue
    // before its module, and the categories before MakeControl, which fills the tree from them.
    void SetUp() override
    {
        SetRCDllFolder(QB_DATA_DIR L"/rcdll");
        LoadResourceModules();
        // Every message box of the task dialog is answered at once and its text kept. Without the
        // hook a modal box would wait for a user and the test would hang.
        QBUI::CTaskDialog::SetAutoAnswerHook([this](QMessageBox& box) {
            warnings.push_back(box.text().toStdWString());
            box.accept();
        });
        Create();
        questions->questioner = questions;
        module = Catalog()->GetCategoriesModule();
        music = module->AddCategory(L"Music", module->GetRoot());
        // Added before Jazz on purpose: a tree in order of insertion would show rock first, so the
        // expected Jazz, rock can only come from sorting.
        rock = module->AddCategory(L"rock", music);
        jazz = module->AddCategory(L"Jazz", music);
        films = module->AddCategory(L"Films", module->GetRoot());
        MakeControl(true);
    }
    // The control goes first, while the catalogue it was given still exists. The hook captures
    // this fixture, so it has to be cleared before the fixture is destroyed.
    void TearDown() override
    {
        control.reset();
        QBUI::CTaskDialog::SetAutoAnswerHook({});
        SetRCDllFolder(L"");
    }
    // Can be called again within a test to replace the control. Node handles belong to the control
    // that gave them, so they must be looked up again afterwards. The event round at the end lets
    // the shown tree settle before positions are read from it.
    void MakeControl(bool checkBoxes)
    {
        control = std::make_unique<CVQISCategoriesCtrl>(questions, Catalog(), checkBoxes);
        control->resize(260, 220);
        control->Init();
        control->FillTree();
        control->show();
        QApplication::processEvents();
    }
    // Looks the node up afresh on each call, as edits can replace handles. A category whose node
    // was deleted gives 0.
    HCTGNODE Node(const CVQISCategoryPtr& category) { return control->GetManager().GetHandleByCategory(category); }
    // Keeps the order in which the control lists the nodes, so comparing the result checks the
    // sorting as well as the names.
    std::vector<std::wstring> Children(HCTGNODE node)
    {
        std::vector<std::wstring> texts;
        for (const HCTGNODE child : control->GetChildNodes(node))
            texts.push_back(control->GetNodeText(child));
        return texts;
    }
    // A click on the node's state picture, with or without Shift.
    void ClickBox(HCTGNODE node, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTreeWidgetItem* item = control->ItemOf(node);
        // visualItemRect works in viewport coordinates and is of use only for an item in view, so
        // the item is scrolled there before its rectangle is read.
        control->scrollToItem(item);
        const QRect rect = control->visualItemRect(item);
        // The event goes to the viewport because that is the widget which receives the mouse in a
        // Qt item view. Eight pixels in from the left edge of the item falls on the picture: with
        // the edge at 20 the click lands at 28.
        QTest::mouseClick(control->viewport(), Qt::LeftButton, modifiers, QPoint(rect.left() + 8, rect.center().y()));
    }
    // Escape closes the editor if one is open, and the event round runs what closing it has
    // queued. Tests call this before they read the children, since the tree is sorted only after
    // the editor closes.
    void EndEditing()
    {
        if (auto* editor = control->findChild<QLineEdit*>())
            QTest::keyClick(editor, Qt::Key_Escape);
        QApplication::processEvents();
    }

    std::shared_ptr<CQuestionsDouble> questions = std::make_shared<CQuestionsDouble>();
    std::unique_ptr<CVQISCategoriesCtrl> control;
    CVQCatModuleISCtgPtr module;
    CVQISCategoryPtr music, rock, jazz, films;
    std::vector<std::wstring> warnings;
};

TEST_F(CategoriesCtrl, TheTreeShowsTheCategoriesSortedWithoutCase)
{
    const HCTGNODE root = control->GetRootNode();
    EXPECT_EQ(control->GetNodeText(root), L"Categories");
    EXPECT_EQ(control->GetSelectedNode(), root);
    EXPECT_TRUE(control->ItemOf(root)->isExpanded());
    EXPECT_EQ(Children(root), (std::vector<std::wstring>{L"Films", L"Music"}));
    EXPECT_EQ(Children(Node(music)), (std::vector<std::wstring>{L"Jazz", L"rock"}));
    ULONGLONG id = 0;
    ASSERT_TRUE(control->GetIdByHandle(root, id));
    // Ids are given in the order the records are made, and the root is the first one.
    EXPECT_EQ(id, 1u);
}

TEST_F(CategoriesCtrl, NewCategoriesTakeUniqueNames)
{
    control->SelectNode(Node(music));
    control->AddNewCategory();
    EXPECT_NE(control->findChild<QLineEdit*>(), nullptr) << "the new name is open for editing";
    // Escape drops only the edit, not the category: the node stays under the name it was given.
    EndEditing();
    control->SelectNode(Node(music));
    control->AddNewCategory();
    EndEditing();
    // The first name was taken below Music, so the second one got the suffix 1. Names need to be
    // unique only among siblings, which is why the plain name is free again below the root and
    // below Films.
    EXPECT_EQ(Children(Node(music)), (std::vector<std::wstring>{L"Jazz", L"New Category", L"New Category 1", L"rock"}));

    // Insert makes a sibling of the selected category, Shift+Insert a child.
    control->SelectNode(Node(films));
    qbtest::SendKey(control.get(), Qt::Key_Insert);
    EndEditing();
    EXPECT_EQ(Children(control->GetRootNode()), (std::vector<std::wstring>{L"Films", L"Music", L"New Category"}));
    control->SelectNode(Node(films));
    qbtest::SendKey(control.get(), Qt::Key_Insert, Qt::ShiftModifier);
    EndEditing();
    EXPECT_EQ(Children(Node(films)), (std::vector<std::wstring>{L"New Category"}));

    // Commit returns the number of entries that failed, so 0 means all four additions were
    // applied.
    EXPECT_EQ(control->GetManager().Commit(), 0u);
    // Jazz and rock plus the two new ones, read from the stored category and not from the tree.
    EXPECT_EQ(music->GetChildren()->GetCount(), 4u);
    EXPECT_EQ(films->GetChildren()->GetCount(), 1u);
}

TEST_F(CategoriesCtrl, RenamesThatWouldClashOrAreInvalidAreRefused)
{
    const HCTGNODE node = Node(jazz);
    // Only an empty text is refused in silence. ROCK clashes with the sibling rock because case is
    // ignored, the unchanged name Jazz is refused with a warning too, and so are a colon and a
    // text of blanks.
    struct Case {
        const wchar_t* text;
        bool accepted;
        bool warned;
    } const cases[] = {
        {L"", false, false},     {L"ROCK", false, true}, {L"Jazz", false, true},
        {L"a:b", false, true},   {L"  ", false, true},   {L"Blues", true, false},
    };
    for (const auto& c : cases) {
        // Cleared for each case so that the count below belongs to this text alone.
        warnings.clear();
        EXPECT_EQ(control->OnEndLabelEdit(node, c.text), c.accepted) << c.text;
        EXPECT_EQ(warnings.size(), c.warned ? 1u : 0u) << c.text;
        // EXPECT_EQ does not stop the test, so the check for an empty list keeps warnings[0] from
        // being read when the warning did not come.
        if (c.warned && !warnings.empty()) {
            EXPECT_EQ(warnings[0], LoadResStringOrThrow(CVQISCategoriesCtrl::kIdsNameRefused));
        }
    }
    // Only Blues was accepted; the five refused texts left no entry in the journal.
    EXPECT_EQ(control->GetManager().GetJournal().size(), 1u);

    // Through the editor: the text is taken and the siblings sorted again once it closed.
    control->SelectNode(node);
    control->EditSelectedLabel();
    auto* editor = control->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    editor->setText("Swing");
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
    // Shows that case is ignored: by character code the capital S would come before the small r,
    // and Swing would be listed first.
    EXPECT_EQ(Children(Node(music)), (std::vector<std::wstring>{L"rock", L"Swing"}));
    EXPECT_EQ(control->GetManager().Commit(), 0u);
    // Two renames are replayed in turn, Jazz to Blues and Blues to Swing, so the stored category
    // ends with the last name.
    EXPECT_EQ(jazz->GetText(), L"Swing");
}

TEST_F(CategoriesCtrl, ClicksAndSpaceCycleTheCheckValues)
{
    auto values = std::make_shared<CtgSelectionMap>();
    (*values)[jazz] = svPartial;
    (*values)[films] = svSelected;
    // Jazz starts partly selected and Films selected. Categories missing from the map, here rock
    // and Music, count as unselected.
    control->SetSelectionValues(values);
    qbtest::SaveScreenshot(control.get(), "nav-categories-partial");
    EXPECT_EQ(control->GetSelectionValue(Node(jazz)), svPartial);
    EXPECT_EQ(control->GetSelectionValue(Node(rock)), svUnselected) << "not in the map";

    // The starting value is svPartial. The first click makes it selected, and from then on clicks
    // switch between unselected and selected, so the partial value cannot be brought back by
    // clicking.
    const ESelectionValue sequence[] = {svSelected, svUnselected, svSelected};
    for (const ESelectionValue expected : sequence) {
        ClickBox(Node(jazz));
        EXPECT_EQ(control->GetSelectionValue(Node(jazz)), expected);
    }
    EXPECT_EQ(control->GetSelectedNode(), Node(jazz));
    EXPECT_EQ(control->GetSelectionValue(Node(music)), svUnselected) << "no Shift: the parent stays";

    ClickBox(Node(rock), Qt::ShiftModifier);
    EXPECT_EQ(control->GetSelectionValue(Node(rock)), svSelected);
    EXPECT_EQ(control->GetSelectionValue(Node(music)), svSelected) << "Shift: the ancestors below the root too";
    EXPECT_EQ(control->GetSelectionValue(control->GetRootNode()), svNone);

    control->SelectNode(Node(films));
    qbtest::SendKey(control.get(), Qt::Key_Space);
    EXPECT_EQ(control->GetSelectionValue(Node(films)), svUnselected);

    // A confirmed dialog: checked categories not all selected before are added, unchecked
    // ones that some items had are removed.
    control->GetManager().Commit();
    CVQISCtgColWeak added, removed;
    // Compares the present values with the map set at the start. Jazz went from partial to
    // selected, rock and Music from unselected to selected, so three are added; Films went from
    // selected to unselected and is the one removed.
    control->GetChanges(added, removed);
    EXPECT_TRUE(added.Contains(jazz) && added.Contains(rock) && added.Contains(music));
    EXPECT_EQ(added.GetCount(), 3u);
    EXPECT_TRUE(removed.Contains(films));
    EXPECT_EQ(removed.GetCount(), 1u);

    control->ClearSelectionValues();
    EXPECT_EQ(control->GetSelectionValue(Node(jazz)), svUnselected);
}

TEST_F(CategoriesCtrl, TheRootCannotBeCheckedRenamedDeletedOrDragged)
{
    const HCTGNODE root = control->GetRootNode();
    control->SetSelectionValues(std::make_shared<CtgSelectionMap>());
    ClickBox(root);
    EXPECT_EQ(control->GetSelectionValue(root), svNone);
    // The mouse is not the only way in, so the toggle is also called directly. The root has to
    // refuse it there as well.
    EXPECT_EQ(control->ToggleSelectionValue(root), svNone);

    control->SelectNode(root);
    control->EditSelectedLabel();
    EXPECT_EQ(control->findChild<QLineEdit*>(), nullptr);
    qbtest::SendKey(control.get(), Qt::Key_Delete);
    // Delete on the root stops before the question, so the user is not asked about something that
    // cannot happen.
    EXPECT_TRUE(questions->asked.empty());
    EXPECT_NE(control->ItemOf(root), nullptr);
    // The id 1 is the root's own, and 999 further down is an id no record has. Both must be
    // refused, while an ordinary category such as Music may be dragged.
    EXPECT_FALSE(control->CanDragCategory(1));

    ULONGLONG musicId = 0;
    ASSERT_TRUE(control->GetIdByHandle(Node(music), musicId));
    EXPECT_TRUE(control->CanDragCategory(musicId));
    EXPECT_FALSE(control->CanDragCategory(999));

    // Without check boxes there are no pictures and a click only selects.
    MakeControl(false);
    EXPECT_TRUE(control->ItemOf(Node(music))->icon(0).isNull());
    ClickBox(Node(music));
    EXPECT_EQ(control->GetSelectedNode(), Node(music));
    // The click hits the same spot as before, yet the value stays unselected because this control
    // was made without check boxes.
    EXPECT_EQ(control->GetSelectionValue(Node(music)), svUnselected);
}

TEST_F(CategoriesCtrl, DeletingAsksFirst)
{
    control->SelectNode(Node(music));
    questions->reply = UIANSWER_NO;
    qbtest::SendKey(control.get(), Qt::Key_Delete);
    // Fatal on purpose, as the next lines read asked[0].
    ASSERT_EQ(questions->asked.size(), 1u);
    EXPECT_EQ(questions->asked[0].id, CVQISCategoriesCtrl::kQuestionYesNo);
    EXPECT_EQ(questions->asked[0].message, LoadResStringOrThrow(CVQISCategoriesCtrl::kIdsAskDelete));
    EXPECT_EQ(Children(control->GetRootNode()).size(), 2u);

    questions->reply = UIANSWER_YES;
    control->SelectNode(Node(music));
    qbtest::SendKey(control.get(), Qt::Key_Delete);
    EXPECT_EQ(Children(control->GetRootNode()), (std::vector<std::wstring>{L"Films"}));
    // Only Music was selected, but rock lay below it, so its node went too and the look-up gives
    // 0.
    EXPECT_EQ(Node(rock), 0u);
    EXPECT_EQ(module->GetRoot()->GetChildren()->GetCount(), 2u) << "only on Commit";
    EXPECT_EQ(control->GetManager().Commit(), 0u);
    EXPECT_EQ(module->GetRoot()->GetChildren()->GetCount(), 1u);
}

TEST_F(CategoriesCtrl, AMovedCategoryKeepsItsCheckAndItsRecordFollows)
{
    auto values = std::make_shared<CtgSelectionMap>();
    (*values)[jazz] = svSelected;
    control->SetSelectionValues(values);
    // Ids outlive a move while node handles may not, so the moves below go by id and the handle is
    // looked up again afterwards.
    ULONGLONG jazzId = 0, filmsId = 0, musicId = 0;
    ASSERT_TRUE(control->GetIdByHandle(Node(jazz), jazzId));
    ASSERT_TRUE(control->GetIdByHandle(Node(films), filmsId));
    ASSERT_TRUE(control->GetIdByHandle(Node(music), musicId));

    control->SetDropHighlightById(filmsId, true);
    EXPECT_TRUE(control->IsDropHighlighted(Node(films)));
    control->SetDropHighlightById(filmsId, false);
    EXPECT_FALSE(control->IsDropHighlighted(Node(films)));

    // Takes the id of the moved category first and that of its new parent second.
    control->MoveCategoryNode(jazzId, filmsId);
    HCTGNODE moved = 0;
    ASSERT_TRUE(control->GetHandleById(jazzId, moved));
    EXPECT_EQ(control->GetParentNode(moved), Node(films));
    EXPECT_EQ(control->GetSelectionValue(moved), svSelected);
    EXPECT_EQ(control->GetSelectedNode(), moved);
    EXPECT_EQ(Children(Node(music)), (std::vector<std::wstring>{L"rock"}));

    // Into its own subtree: refused, nothing lost.
    control->MoveCategoryNode(musicId, musicId);
    ULONGLONG rockId = 0;
    ASSERT_TRUE(control->GetIdByHandle(Node(rock), rockId));
    // Rock is a child of Music, so this move, like the one onto itself above, would cut the whole
    // branch off from the root.
    control->MoveCategoryNode(musicId, rockId);
    EXPECT_EQ(Children(control->GetRootNode()), (std::vector<std::wstring>{L"Films", L"Music"}));
    EXPECT_EQ(Children(Node(music)), (std::vector<std::wstring>{L"rock"}));

    EXPECT_EQ(control->GetManager().Commit(), 0u);
    // The tree changed at once, but the stored parent follows only after Commit has replayed the
    // move.
    EXPECT_EQ(jazz->GetParent(), films);
}

} // namespace
