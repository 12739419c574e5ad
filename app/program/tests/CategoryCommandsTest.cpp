// The category commands of the running program on the demo catalogue: the manager (163)
// makes a category on OK, and the assignment (134) gives it to the selected items through
// the command's worker.

#include "app/program/tests/ProgramTestFixture.h"

#include "app/core/VQISRefHelpers.h"
#include "app/models/CVQAppModelCatalogImpl.h"
#include "app/models/CVQAppModelISViewImpl.h"
#include "app/models/VQAppModels.h"
#include "app/shell/catalog/CCmdCtrlCatalog.h"
#include "app/shell/edit/CCmdCtrlEdit.h"
#include "app/shell/frame/CMainFrame.h"
#include "catalog/catalog/CVQCatalog.h"
#include "dialogs/categories/CVQDlgISCtgAssign.h"
#include "model/categories/CISCtgIconHelper.h"
#include "model/categories/CVQISCategoriesColROEx.h"
#include "model/helpers/ISTreeHelpers.h"
#include "platform/ui/taskdialog/CTaskDialog.h"
#include "testsupport/ui/InputEvents.h"
#include "uifw/routing/VQCommandState.h"
#include "views/nav/categories/CVQISCategoriesCtrl.h"

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>

#include <functional>

namespace fs = std::filesystem;

namespace {

// Drives the category commands end to end: commands go to the main frame as a menu would send
// them, and the dialogs they open are handed to a handler that the test sets beforehand.
// StartOnDemo must run first, since it fills the frame and catalogue that the other helpers use.
// The test creates a category in one dialog, assigns it in a second, and reads the results from
// the catalogue's own objects rather than from the dialogs. Message boxes are answered
// automatically and counted, so an unexpected one shows up as a number.
class CategoryCommandsTest : public ProgramTestFixture {
protected:
    void SetUp() override
    {
        // The hook goes in before the program starts, so a box shown during start-up is counted
        // too.
        ProgramTestFixture::SetUp();
        // Boxes are counted and answered No (the closing program's save question among them).
        qbui::CTaskDialog::SetAutoAnswerHook([this](QMessageBox& box) {
            ++boxes;
            qbui::ClickTaskDialogButton(box, kAnswerNo);
        });
    }
    void TearDown() override
    {
        // The base class closes the program first, while the hook can still answer its save
        // question. The hook captures this fixture, so it is cleared before the fixture is
        // destroyed.
        ProgramTestFixture::TearDown();
        qbui::CTaskDialog::SetAutoAnswerHook({});
    }
    // The program on a copy of the demo catalogue; the dialogs it runs go to onDialog.
    void StartOnDemo()
    {
        const fs::path catalogPath = dir.Path() / "demo.vqdb";
        fs::copy_file(QB_DEMO_CATALOG, catalogPath);
        SAppEnvironment env = ProgramEnv();
        // onDialog is looked up at each call, not when the program starts, so a test can change
        // handlers between commands. With no handler set, the dialog is not run and the command
        // gets 0.
        env.runModal = [this](QDialog& dialog) { return onDialog ? onDialog(dialog) : 0; };
        ASSERT_TRUE(Start(std::move(env), {L"/nosplash", catalogPath.wstring()}));
        frame = app->GetMainFrame();
        ASSERT_NE(frame, nullptr);
        catalog = FindAppModel<CVQAppModelCatalogImpl>()->GetCatalog();
        ASSERT_NE(catalog, nullptr);
    }
    bool Enabled(UINT id) { return QueryCommandState(*frame, id).enabled; }
    void Command(UINT id) { frame->OnCmdMsg(id, CN_COMMAND, nullptr, nullptr); }
    // Searches only the direct children of the root category, and returns null when none has that
    // text.
    CVQISCategoryPtr CategoryNamed(const std::wstring& name) const
    {
        const CVQCatModuleISCtgPtr module = catalog->GetCategoriesModule();
        auto children = module->GetRoot()->GetChildren();
        children->Reset();
        CVQISCategoryPtr child;
        while (children->Next(child)) {
            if (child && child->GetText() == name)
                return child;
        }
        return nullptr;
    }
    // Shows the dialog as the modal loop would and makes a category named by the editor.
    static HCTGNODE MakeCategory(CVQDlgISCtgBase& dialog, const QString& name)
    {
        dialog.show();
        QApplication::processEvents();
        CVQISCategoriesCtrl& control = dialog.GetControl();
        // The new category goes under the selected node. Selecting the root puts it where
        // CategoryNamed looks.
        control.SelectNode(control.GetRootNode());
        control.AddNewCategory();
        // Adding a category opens an in-place line editor as a child of the control; the name is
        // committed by Return, not by setting the text.
        auto* editor = control.findChild<QLineEdit*>();
        // EXPECT with an early return stands in for ASSERT, which cannot be used in a function
        // that returns a value.
        EXPECT_NE(editor, nullptr);
        if (!editor)
            return 0;
        editor->setText(name);
        qbtest::SendKey(editor, Qt::Key_Return);
        QApplication::processEvents();
        return control.GetSelectedNode();
    }

    QBUI::CMainFrame* frame = nullptr;
    std::shared_ptr<CVQCatalog> catalog;
    std::function<int(QDialog&)> onDialog;
    int boxes = 0;
    static constexpr int kAnswerNo = 7;
};

TEST_F(CategoryCommandsTest, TheManagerAndTheAssignmentWorkOnTheOpenCatalogue)
{
    StartOnDemo();
    EXPECT_TRUE(Enabled(QBUI::CCmdCtrlCatalog::kCmdCategories));

    // Counts over both commands: 1 after the manager, 2 after the assignment. This catches a
    // command that opens no dialog, in which case the handler's checks would never run.
    int shown = 0;
    onDialog = [&](QDialog& dialog) {
        ++shown;
        auto* manager = dynamic_cast<CVQDlgISCtgBase*>(&dialog);
        EXPECT_NE(manager, nullptr);
        if (!manager)
            return 0;
        EXPECT_FALSE(manager->GetControl().HasCheckBoxes());
        MakeCategory(*manager, QStringLiteral("Travel"));
        manager->accept();
        return manager->result();
    };
    // The handler runs inside this call, so the dialog has been accepted by the time it returns.
    Command(QBUI::CCmdCtrlCatalog::kCmdCategories);
    EXPECT_EQ(shown, 1);
    const CVQISCategoryPtr travel = CategoryNamed(L"Travel");
    ASSERT_NE(travel, nullptr) << "the manager's edit reached the catalogue";

    // Two items of the first disc selected, as a list selects them.
    CVQISPtr root;
    ASSERT_EQ(catalog->GetISModule()->GetRootIS(CVQCatalog::kRootKindDiscs, root), S_OK);
    const CVQISColExPtr discs = GetISChildrenCol(root);
    ASSERT_FALSE(discs->IsEmpty());
    const CVQISColExPtr items = GetISChildrenCol(discs->GetAt(0));
    ASSERT_GE(items->GetCount(), 2u);
    const auto view = FindAppModel<CVQAppModelISViewImpl>();
    SISKeyArray keys;
    for (std::size_t i = 0; i < 2; ++i) {
        SISKey key;
        ASSERT_EQ(GetISRef(*items->GetAt(i), key), 1);
        keys.push_back(key);
    }
    // The assignment command takes its items from this view model's selection, so the selection is
    // set before the command's state is queried.
    view->SetSelection(keys.front(), keys, 0);
    ASSERT_TRUE(Enabled(QBUI::CCmdCtrlEdit::kCmdCategories));

    onDialog = [&](QDialog& dialog) {
        ++shown;
        auto* assign = dynamic_cast<CVQDlgISCtgAssign*>(&dialog);
        EXPECT_NE(assign, nullptr);
        if (!assign)
            return 0;
        dialog.show();
        QApplication::processEvents();
        EXPECT_EQ(dialog.windowTitle().toStdWString(), L"Categories of the selected items");
        CVQISCategoriesCtrl& control = assign->GetControl();
        // This dialog has its own control, so the node is looked up by category instead of reusing
        // a handle from the manager.
        const HCTGNODE node = control.GetManager().GetHandleByCategory(travel);
        // The category is new and neither item has it, so it starts unselected and one toggle
        // makes it selected.
        EXPECT_EQ(control.GetSelectionValue(node), svUnselected);
        EXPECT_EQ(control.ToggleSelectionValue(node), svSelected);
        assign->accept();
        return assign->result();
    };
    Command(QBUI::CCmdCtrlEdit::kCmdCategories);
    EXPECT_EQ(shown, 2);
    // Read with no event pumping in between, so the assignment must be complete when the command
    // returns.
    for (std::size_t i = 0; i < 2; ++i)
        EXPECT_TRUE(CISCtgIconHelper(items->GetAt(i)).GetCategories()->Contains(travel)) << i;
    // The disc is the parent of both items but was not selected, so it must not receive the
    // category.
    EXPECT_FALSE(CISCtgIconHelper(discs->GetAt(0)).GetCategories()->Contains(travel));
    EXPECT_EQ(boxes, 0) << "no failure was reported";
}

} // namespace
