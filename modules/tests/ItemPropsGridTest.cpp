// The rows of the item-properties view model shown in the property grid window: the pane
// for an MP3 file and for a folder, and an edited description applied through the
// controller on the grid's own notification.

#include "modules/itemprops/CCmdCtrlItemProps.h"
#include "modules/itemprops/CViewModelItemPropsImpl.h"

#include "app/models/CVQAppModelISViewImpl.h"
#include "testsupport/catalog/DrivenItemsFixture.h"
#include "testsupport/ui/WidgetShots.h"
#include "testsupport/uifw/CTestWnd.h"
#include "uifw/propgrid/PropGridFill.h"
#include "uifw/widgets/propgrid/CPropertyGridWnd.h"
#include "uifw/widgets/routing/VQWidgetRouting.h"

#include <QAbstractItemDelegate>
#include <QPlainTextEdit>
#include <QTreeView>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace QBUI;
using namespace QBUI::ItemPropsView;

namespace {

// Joins the real model, controller and grid without the view around them. A selection set in
// isView makes the model rebuild its rows, and the slot connected in SetUp copies them into the
// grid; an edit goes the other way, from the grid's notification to the controller and on to the
// item.
class ItemPropsGridTest : public drivenitems::DrivenItemsTest {
protected:
    void SetUp() override
    {
        DrivenItemsTest::SetUp();
        folder = Make(catalog.Root(), L"Music", {L"DrvFSDirectory"});
        song = Make(folder, L"blue in green.mp3", {L"DrvFSGenericFile", L"DrvMp3"});
        SetISStringAttr(song, L"MpTitle", std::wstring(L"Blue in Green"));
        SetISStringAttr(song, L"MpArt", std::wstring(L"Bill Evans"));
        SetISStringAttr(song, L"SDADesc", std::wstring(L"Side one, third track\nMono pressing"));

        // The pane owns the grid as its Qt parent, so the raw pointer is not deleted here.
        grid = new QBUI::CPropertyGridWnd(&pane);
        auto* layout = new QVBoxLayout(&pane);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(grid);
        pane.resize(360, 420);
        pane.show();
        // Connected before a test selects anything, so the first rebuild already reaches the grid.
        connection = model->ConnectRowsRebuilt([this] { FillPropGrid(grid->Model(), model->GetRows()); });
        // The controller sees the grid's notifications before the pane, as in the view.
        controller->PlugIn(&host);
        RouteWidgetMessages(&pane, *controller);
    }
    // Runs while host, pane and model still exist, since gtest destroys the fixture's members only
    // afterwards.
    void TearDown() override { controller->Unplug(); }

    CVQISPtr folder;
    CVQISPtr song;
    std::shared_ptr<CVQAppModelISViewImpl> isView = std::make_shared<CVQAppModelISViewImpl>();
    // Takes isView, so it must be declared after it, just as the controller must follow the model.
    std::shared_ptr<CViewModelItemPropsImpl> model = std::make_shared<CViewModelItemPropsImpl>(
        isView, [this](const SISKey& key, CVQISPtr& item) { return Load(key, item); });
    std::shared_ptr<CCmdCtrlItemProps> controller = std::make_shared<CCmdCtrlItemProps>(model);
    CTestWnd host;
    QWidget pane;
    QBUI::CPropertyGridWnd* grid = nullptr;
    // Declared last and so destroyed first: the slot, which uses grid, is disconnected before the
    // pane deletes the grid.
    boost::signals2::scoped_connection connection;
};

} // namespace

TEST_F(ItemPropsGridTest, TheGridShowsTheRowsOfTheFocusedItem)
{
    isView->SetSelection(drivenitems::KeyOf(song), {drivenitems::KeyOf(song)}, 0);
    QTreeView& tree = *grid->Tree();
    ASSERT_EQ(tree.model()->rowCount(), 3); // General, File, Audio
    EXPECT_EQ(tree.model()->index(2, 0).data().toString(), "Audio");
    qbtest::SaveScreenshot(&pane, "itemprops_mp3_file");

    isView->SetSelection(drivenitems::KeyOf(folder), {drivenitems::KeyOf(folder)}, 0);
    ASSERT_EQ(tree.model()->rowCount(), 2); // General, File
    qbtest::SaveScreenshot(&pane, "itemprops_folder");
}

TEST_F(ItemPropsGridTest, AnEditedDescriptionIsWrittenThroughTheController)
{
    isView->SetSelection(drivenitems::KeyOf(song), {drivenitems::KeyOf(song)}, 0);
    QTreeView& tree = *grid->Tree();
    const QModelIndex general = tree.model()->index(0, 0);
    // Row 1 of General is the description, below the alias; column 1 holds the value, column 0 the
    // caption.
    const QModelIndex description = tree.model()->index(1, 1, general);
    tree.setCurrentIndex(description.siblingAtColumn(0));
    tree.edit(description);
    // The view puts its open editor under the viewport, and only one is open here.
    auto* editor = tree.viewport()->findChild<QPlainTextEdit*>();
    ASSERT_NE(editor, nullptr);
    editor->setPlainText("Side one, third track\nStereo pressing");
    // Both signals are emitted by hand, as no user leaves the editor. The commit alone must bring
    // the text to the item: the test does not call Apply itself.
    emit tree.itemDelegate()->commitData(editor);
    emit tree.itemDelegate()->closeEditor(editor);
    EXPECT_EQ(GetISStringAttr(song, L"SDADesc"), L"Side one, third track\nStereo pressing");
}
