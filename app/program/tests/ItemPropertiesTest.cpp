// The whole program in this process on a copy of the demo catalogue: the default layout
// shows the item-properties pane, and the item the lists select (through the application's
// item-view model, where a list publishes its selection) fills it with its rows.

#include "app/program/tests/ProgramTestFixture.h"

#include "app/models/CVQAppModelCatalogImpl.h"
#include "app/models/CVQAppModelISViewImpl.h"
#include "app/shell/application/CVQApp.h"
#include "app/shell/engine/CVQUIEngine.h"
#include "app/shell/frame/CMainFrame.h"
#include "app/shell/views/VQAppViewFactories.h"
#include "catalog/catalog/CVQCatalog.h"
#include "core/settings/CVQSettingsFileRegImpl.h"
#include "database/archives/CRKGetPasswordNoUIImpl.h"
#include "model/helpers/ISNameHelpers.h"
#include "modules/itemprops/CAppViewISPropsImpl.h"
#include "modules/itemprops/CISPropsDlg.h"
#include "platform/ui/widgets/WidgetIds.h"
#include "platform/win/StrConv.h"
#include "services/settings/VQAppSettingsFile.h"
#include "testsupport/ScopedEnv.h"
#include "testsupport/ScopedTempDir.h"
#include "testsupport/app/StopApp.h"
#include "testsupport/ui/InputEvents.h"
#include "testsupport/ui/WidgetShots.h"
#include "uifw/views/CAppViewManager.h"
#include "uifw/widgets/propgrid/CPropertyGridWnd.h"

#include <QDialog>
#include <QDockWidget>
#include <QTreeView>

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

// Drives the whole program through its item-view model and through mouse clicks, and reads the
// outcome back from the property grid's tree model. SetUp starts the program on the demo copy and
// must succeed before a helper is used, since the helpers reach everything through the running
// application. One test publishes a selection by key, the other clicks rows in the list; both then
// pump events before they look at the grid. In that grid the top-level rows are categories, and
// the properties are their children, with the value in column 1.
class ItemPropertiesTest : public ProgramTestFixture {
protected:
    void SetUp() override
    {
        ProgramTestFixture::SetUp();
        // A fatal assertion in the base SetUp leaves only that function, so without this check the
        // start below would run on a half-built fixture.
        if (HasFatalFailure())
            return;
        frame = StartOnDemoCopy(ProgramEnv(), QSize(1100, 760));
        ASSERT_NE(frame, nullptr);
        qbtest::PumpEvents(50);
    }

    // Null both when the layout holds no view of this kind and when the view found is of another
    // class, so callers assert the result before using it.
    std::shared_ptr<QBUI::CAppViewISPropsImpl> PropertiesView() const
    {
        const auto manager = app->GetUIEngine()->GetViewManager();
        std::size_t position = 0;
        if (!manager->FindFirstOfKind(QBUI::kAppViewISProps, position))
            return nullptr;
        return std::dynamic_pointer_cast<QBUI::CAppViewISPropsImpl>(manager->GetViewAt(position));
    }

    // The demo's item of that name.
    SISKey Find(const std::wstring& name) const
    {
        std::shared_ptr<CVQAppModelCatalogImpl> catalog;
        EXPECT_TRUE(app->GetCatalogModel(catalog));
        const auto module = catalog->GetCatalog()->GetISModule();
        DWORD count = 0;
        EXPECT_EQ(module->GetISCount(count), S_OK);
        // Ids may have gaps, so the scan goes past the item count and skips ids that yield no
        // item. With 10 items it tries ids 1 to 55. Where two items share a name, the lowest id
        // wins.
        for (ULONGLONG id = 1; id < count * 4 + 16; ++id) {
            CVQISPtr item;
            if (SUCCEEDED(module->GetIS(id, item)) && item && GetISDisplayName(item) == name)
                return SISKey(static_cast<LONGLONG>(id), 0);
        }
        ADD_FAILURE() << "no item " << qbwin::WideToUtf8(name) << " in the demo";
        // The failure recorded above is not fatal: the caller goes on with an empty key, and its
        // own checks then fail too.
        return {};
    }

    // Top-level rows only, in grid order, so a comparison also catches categories that are out of
    // order.
    QStringList Categories(QTreeView& tree) const
    {
        QStringList captions;
        for (int row = 0; row < tree.model()->rowCount(); ++row)
            captions << tree.model()->index(row, 0).data().toString();
        return captions;
    }

    QBUI::CMainFrame* frame = nullptr;
};

} // namespace

TEST_F(ItemPropertiesTest, TheDefaultLayoutsPaneShowsTheSelectedItem)
{
    const auto view = PropertiesView();
    ASSERT_NE(view, nullptr) << "the default layout holds the real properties view";
    EXPECT_TRUE(view->IsInitialised()) << "bound to the open catalogue";
    QBUI::CISPropsDlg* dialog = view->GetDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    auto* pane = frame->findChild<QDockWidget*>(QStringLiteral("pane902"));
    ASSERT_NE(pane, nullptr);
    EXPECT_TRUE(pane->isVisible());
    EXPECT_TRUE(pane->isAncestorOf(dialog));
    QTreeView& tree = *dialog->Grid().Tree();

    std::shared_ptr<CVQAppModelISViewImpl> isView;
    ASSERT_TRUE(app->GetISViewModel(isView));
    struct Case {
        const wchar_t* name;
        QStringList categories;
        const char* shot;
    } const cases[] = {
        {L"Morning Chime.mp3", {"General", "File", "Audio"}, "program_itemprops_mp3"},
        {L"Music", {"General", "File"}, "program_itemprops_folder"},
    };
    // The order matters: the file shows three categories and the folder two, so an Audio category
    // left over from the first case would fail the second.
    for (const Case& c : cases) {
        SCOPED_TRACE(qbwin::WideToUtf8(c.name));
        const SISKey key = Find(c.name);
        isView->SetSelection(key, {key}, 0);
        qbtest::PumpEvents(20);
        EXPECT_EQ(Categories(tree), c.categories);
        // First property of the first category, value column: the item's name is expected there.
        const QModelIndex alias = tree.model()->index(0, 1, tree.model()->index(0, 0));
        EXPECT_EQ(alias.data().toString().toStdWString(), c.name);
        qbtest::SaveScreenshot(frame, c.shot);
    }

    isView->SetSelection(SISKey(), {}, 0);
    qbtest::PumpEvents(20);
    // The folder case left two categories in the grid, so zero rows shows that the empty selection
    // really cleared it.
    EXPECT_EQ(tree.model()->rowCount(), 0) << "nothing selected, nothing shown";
}

// A click on a row of the catalogue list selects its item, and the properties pane shows it:
// the root's disc (the list selected it before the pane was made), then each row inside it.
TEST_F(ItemPropertiesTest, ARowClickedInTheCatalogueListFillsThePane)
{
    const auto view = PropertiesView();
    ASSERT_NE(view, nullptr);
    QTreeView& grid = *view->GetDialog()->Grid().Tree();

    QWidget* listWnd = nullptr;
    for (QWidget* widget : frame->findChildren<QWidget*>()) {
        if (QBUI::WidgetId(widget) == static_cast<int>(QBUI::kCatListControlId))
            listWnd = widget;
    }
    ASSERT_NE(listWnd, nullptr) << "no catalogue list in the main window";
    QTreeView* details = nullptr;
    // The list may hold more than one tree; the one not hidden inside it is the one to click.
    for (QTreeView* tree : listWnd->findChildren<QTreeView*>()) {
        if (tree->isVisibleTo(listWnd))
            details = tree;
    }
    ASSERT_NE(details, nullptr);

    // An ASSERT in here ends only this call: the test carries on with its next step, and the trace
    // names the row that failed.
    const auto clickRow = [&](int row) {
        const QModelIndex cell = details->model()->index(row, 0);
        SCOPED_TRACE(cell.data().toString().toStdString());
        qbtest::Click(details->viewport(), details->visualRect(cell).center());
        qbtest::PumpEvents(20);
        ASSERT_TRUE(details->selectionModel()->isRowSelected(row, {}));
        ASSERT_GT(grid.model()->rowCount(), 0) << "the pane shows the clicked row's item";
        const QModelIndex alias = grid.model()->index(0, 1, grid.model()->index(0, 0));
        EXPECT_EQ(alias.data().toString(), cell.data().toString());
    };
    ASSERT_GT(details->model()->rowCount(), 0);
    clickRow(0);
    // Taken while the root is still shown, since the double click replaces the rows.
    const QPoint disc = details->visualRect(details->model()->index(0, 0)).center();
    qbtest::SendMouse(details->viewport(), QEvent::MouseButtonDblClick, disc);
    qbtest::PumpEvents(20);
    ASSERT_GT(details->model()->rowCount(), 1) << "the disc's folder is shown";
    // Last row first: should opening the disc already have selected row 0, its click still comes
    // after another row's and has to change the selection. Three rows are clicked as 2, 1, 0.
    for (int row = details->model()->rowCount() - 1; row >= 0; --row)
        clickRow(row);
}
