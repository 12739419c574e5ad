// The dialog commands of the running program on the demo catalogue: the category manager (163)
// makes a category on OK, the assignment (134) gives it to the selected items through the
// command's worker, and the quick-search options (774) show their popup under the toolbar.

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
#include "dialogs/search/CVQDlgQuickSearchOptions.h"
#include "app/shell/frame/CFrameCommandBars.h"
#include "platform/ui/commands/CCommandActions.h"
#include "app/shell/search/CCmdCtrlSearch.h"
#include "model/helpers/ISTreeHelpers.h"
#include "platform/ui/taskdialog/CTaskDialog.h"
#include "testsupport/catalog/ItemCategories.h"
#include "testsupport/ui/InputEvents.h"
#include "testsupport/ui/WidgetShots.h"
#include "uifw/routing/VQCommandState.h"
#include "dialogs/categories/CVQISCategoriesCtrl.h"

#include <QApplication>
#include <QLineEdit>
#include <QAction>
#include <QMessageBox>
#include <QScreen>
#include <QThread>
#include <QToolBar>

#include <algorithm>

#include <functional>

namespace fs = std::filesystem;

namespace {

class DialogCommandsTest : public ProgramTestFixture {
protected:
    void SetUp() override
    {
        ProgramTestFixture::SetUp();
        // Boxes are counted and answered No (the closing program's save question among them).
        QBUI::CTaskDialog::SetAutoAnswerHook([this](QMessageBox& box) {
            ++boxes;
            QBUI::ClickTaskDialogButton(box, kAnswerNo);
        });
    }
    void TearDown() override
    {
        ProgramTestFixture::TearDown();
        QBUI::CTaskDialog::SetAutoAnswerHook({});
    }
    // The program on a copy of the demo catalogue; the dialogs it runs go to onDialog.
    void StartOnDemo()
    {
        SAppEnvironment env = ProgramEnv();
        env.runModal = [this](QDialog& dialog) { return onDialog ? onDialog(dialog) : 0; };
        frame = StartOnDemoCopy(std::move(env));
        ASSERT_NE(frame, nullptr);
        catalog = FindAppModel<CVQAppModelCatalogImpl>()->GetCatalog();
        ASSERT_NE(catalog, nullptr);
    }
    bool Enabled(UINT id) { return QueryCommandState(*frame, id).enabled; }
    void Command(UINT id) { frame->OnCmdMsg(id, CN_COMMAND, nullptr, nullptr); }
    CVQISCategoryPtr CategoryNamed(const std::wstring& name) const
    {
        return qbtest::RootCategoryNamed(*catalog->GetCategoriesModule(), name);
    }
    // Shows the dialog as the modal loop would and makes a category named by the editor.
    static HCTGNODE MakeCategory(CVQDlgISCtgBase& dialog, const QString& name)
    {
        dialog.show();
        QApplication::processEvents();
        CVQISCategoriesCtrl& control = dialog.GetControl();
        control.SelectNode(control.GetRootNode());
        control.AddNewCategory();
        auto* editor = control.findChild<QLineEdit*>();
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

TEST_F(DialogCommandsTest, TheManagerAndTheAssignmentWorkOnTheOpenCatalogue)
{
    StartOnDemo();
    EXPECT_TRUE(Enabled(QBUI::CCmdCtrlCatalog::kCmdCategories));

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
        const HCTGNODE node = control.GetManager().GetHandleByCategory(travel);
        EXPECT_EQ(control.GetSelectionValue(node), svUnselected);
        EXPECT_EQ(control.ToggleSelectionValue(node), svSelected);
        assign->accept();
        return assign->result();
    };
    Command(QBUI::CCmdCtrlEdit::kCmdCategories);
    EXPECT_EQ(shown, 2);
    for (std::size_t i = 0; i < 2; ++i)
        EXPECT_TRUE(qbtest::HasCategory(items->GetAt(i), travel)) << i;
    EXPECT_FALSE(qbtest::HasCategory(discs->GetAt(0), travel));
    EXPECT_EQ(boxes, 0) << "no failure was reported";
}

// The options button shows the popup at the left of the toolbar that holds the quick-search
// box, right under it; Escape hides it and the next click shows the same popup again.
TEST_F(DialogCommandsTest, TheQuickSearchOptionsPopUpUnderTheirToolbar)
{
    StartOnDemo();
    frame->resize(1024, 700);
    frame->show();
    // The toolbars settle after their first update pass.
    for (int i = 0; i < 10; ++i) {
        QThread::msleep(20);
        QApplication::processEvents();
    }
    ASSERT_TRUE(Enabled(QBUI::CCmdCtrlSearch::kCmdQuickSearchOptions));
    Command(QBUI::CCmdCtrlSearch::kCmdQuickSearchOptions);
    QApplication::processEvents();
    auto* popup = frame->findChild<CVQDlgQuickSearchOptions*>();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->isVisible());
    QLineEdit* box = frame->GetFrameCommandBars().GetQuickSearchEdit();
    ASSERT_NE(box, nullptr);
    QWidget* bar = box->parentWidget();
    QAction* options = frame->GetCommandActions().FindAction(static_cast<int>(QBUI::CCmdCtrlSearch::kCmdQuickSearchOptions));
    ASSERT_NE(options, nullptr);
    auto* toolbar = qobject_cast<QToolBar*>(bar);
    ASSERT_NE(toolbar, nullptr);
    QWidget* button = toolbar->widgetForAction(options);
    ASSERT_NE(button, nullptr) << "the options button sits beside the box";
    // At the bar's left edge unless that passes the screen's right edge, right under it.
    const QRect desktop = bar->screen()->availableGeometry();
    const QPoint barAt = bar->mapToGlobal(QPoint(0, 0));
    const int left = std::min(barAt.x(), desktop.right() + 1 - popup->width());
    EXPECT_EQ(popup->pos(), QPoint(left, barAt.y() + bar->height()))
        << "bar " << barAt.x() << "," << barAt.y() << " " << bar->width() << "x" << bar->height() << " desktop "
        << desktop.width() << "x" << desktop.height() << " popup " << popup->width();
    qbtest::SaveScreenshot(popup, "program_quick_search_options");

    qbtest::SendKey(popup, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_FALSE(popup->isVisible());
    Command(QBUI::CCmdCtrlSearch::kCmdQuickSearchOptions);
    QApplication::processEvents();
    EXPECT_EQ(frame->findChildren<CVQDlgQuickSearchOptions*>().size(), 1);
    EXPECT_TRUE(popup->isVisible());
}

} // namespace
