// The item-properties view made by its factory over a real catalogue: its window, the grid
// following the application's selection, the item navigation stepping in this view only,
// an edit reaching the item through the view's controller, a change made elsewhere and a
// theme change shown without a rebuild.

#include "modules/itemprops/CAppViewFactoryISPropsImpl.h"
#include "modules/itemprops/CISPropsDlg.h"

#include "app/core/VQISRefHelpers.h"
#include "app/messages/CVQMVCMsgISBaseImpl.h"
#include "app/models/CVQAppModelCatalogImpl.h"
#include "app/models/CVQAppModelISViewImpl.h"
#include "app/models/VQAppModels.h"
#include "app/models/VQISLoadHelpers.h"
#include "app/navigation/CISViewNavigationContext.h"
#include "app/shell/frame/CMainFrame.h"
#include "app/shell/themes/CAppThemeInfoBase.h"
#include "app/shell/themes/CAppThemeInfoOffice2007.h"
#include "catalog/catalog/CVQCatalog.h"
#include "database/archives/CRKGetPasswordNoUIImpl.h"
#include "model/helpers/ISAttrHelpers.h"
#include "model/helpers/ISNameHelpers.h"
#include "catalog/vfolders/UserItems.h"
#include "platform/ui/events/WidgetMsg.h"
#include "platform/ui/widgets/WidgetIds.h"
#include "services/settings/CVQAppSettings.h"
#include "services/startup/ServicesStartup.h"
#include "testsupport/ScopedTempDir.h"
#include "testsupport/ui/WidgetShots.h"
#include "testsupport/uifw/CGuiExecutorManualImpl.h"
#include "uifw/widgets/host/CWidgetHostWnd.h"
#include "uifw/widgets/propgrid/CPropertyGridWnd.h"
#include "views/nav/navigation/CISNavigationComboBox.h"

#include <QAbstractItemDelegate>
#include <QAction>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QToolBar>
#include <QTreeView>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <map>

using namespace QBUI;

namespace {

// Runs the view as the application does, over a catalogue file in a temporary folder: SetUp
// publishes the application models, fills the catalogue with three folders, lets the factory make
// the view and then initialises it. Tests change the selection in isView, or use the view's own
// toolbar, and read the result from the grid.
class ItemPropsViewTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The function-local static runs the start-up once per process, even when the suite is
        // repeated.
        static const bool started = InitServiceObjects(std::make_shared<CRKGetPasswordNoUIImpl>());
        ASSERT_TRUE(started);
    }

    void SetUp() override
    {
        // Published before the catalogue is made and the view is built; TearDown clears them again
        // at the very end.
        SetAppModels({catalog, isView});
        ASSERT_EQ(catalog->CreateCatalog(dir.WPath("props.vqdb")), S_OK);
        CVQISPtr root;
        ASSERT_EQ(catalog->GetCatalog()->GetISModule()->GetRootIS(CVQCatalog::kRootKindDiscs, root), S_OK);
        for (const wchar_t* name : {L"alpha", L"bravo", L"Charlie"}) {
            CVQISPtr item;
            ASSERT_EQ(AddVirtualFolder(name, root, &item), S_OK);
            // GetISRef is held to 1 here, unlike its neighbours, which answer S_OK. The key goes
            // under the folder's name, so tests can name items.
            ASSERT_EQ(GetISRef(*item, keys[name]), 1);
        }

        // A look of its own for the frame's menu bar, which the theme test later expects to find
        // on the view's toolbar.
        frame.menuBar()->setStyleSheet(QStringLiteral("QMenuBar { background: #dde8f4; }"));
        auto* layout = new QVBoxLayout(&pane);
        layout->setContentsMargins(0, 0, 0, 0);
        pane.resize(320, 420);
        CAppViewFactoryISPropsImpl factory([this] {
            SISPropsFactoryEnv env;
            env.isViewModel = isView;
            env.view.navigation = navigation;
            // Asks for the member at the time of the call, so a test can switch the theme later by
            // assigning the pointer.
            env.view.theme = [this] { return theme; };
            env.view.frame = &frame;
            return env;
        });
        RKUIMFC::CAppViewPtr made;
        factory.CreateView(&paneHost, 902, made, window);
        // The factory hands out the general view type; the cast gives access to the dialog.
        view = std::dynamic_pointer_cast<CAppViewISPropsImpl>(made);
        ASSERT_NE(view, nullptr);
        view->OnCreated();
        layout->addWidget(Dialog());
        pane.show();
        // Comes last, when the dialog is laid out in its shown pane, and hands the view the open
        // catalogue.
        ASSERT_EQ(view->Initialise(catalog->GetCatalog()), S_OK);
    }

    void TearDown() override
    {
        // View and window go first, while the catalogue and the published models they were built
        // over still exist.
        view.reset();
        window.reset();
        catalog->OnAppExit();
        ClearAppModels();
    }

    CISPropsDlg* Dialog() const { return view->GetDialog(); }
    QTreeView& Tree() const { return *Dialog()->Grid().Tree(); }
    // The value shown in the alias row (the first row of the first category).
    QModelIndex AliasCell() const { return Tree().model()->index(0, 1, Tree().model()->index(0, 0)); }
    QString ShownAlias() const { return AliasCell().data().toString(); }
    void Select(const wchar_t* name) { isView->SetSelection(keys.at(name), {keys.at(name)}, 0); }
    // Gives the navigation its items, then sends the collection change by hand; without that
    // second step isView would not announce it.
    void PublishList(std::initializer_list<const wchar_t*> names)
    {
        SISKeyArray list;
        for (const wchar_t* name : names)
            list.push_back(keys.at(name));
        ASSERT_TRUE(navigation->SetISList(list));
        // What the engine's event reaches the application's model with.
        isView->OnCurrentISColChanged({}, nullptr);
    }
    // Whether 920 and 921 are enabled, as the toolbar shows them.
    std::vector<bool> Buttons() const
    {
        // The enabled state is brought up to date on request, so it has to be asked for before it
        // is read.
        Dialog()->Support().UpdateDialogControls();
        return {QBUI::FindWidgetById(&Dialog()->ToolBar(), 920)->isEnabled(),
                QBUI::FindWidgetById(&Dialog()->ToolBar(), 921)->isEnabled()};
    }
    std::wstring StoredName(const wchar_t* name) const
    {
        CVQISPtr item;
        // Loads the item anew by its key, so the result is what the catalogue gives and not what
        // the grid shows. EXPECT is used because ASSERT cannot stand in a function that returns a
        // value; a failed load therefore ends in an empty name.
        EXPECT_EQ(LoadISByRef(keys.at(name), item), S_OK);
        return item ? GetISDisplayName(item) : std::wstring();
    }

    ScopedTempDir dir;
    std::shared_ptr<CVQAppModelCatalogImpl> catalog =
        std::make_shared<CVQAppModelCatalogImpl>(std::make_shared<CVQAppSettings>());
    std::shared_ptr<CVQAppModelISViewImpl> isView =
        std::make_shared<CVQAppModelISViewImpl>(std::make_shared<CGuiExecutorManualImpl>());
    std::shared_ptr<CISViewNavigationContext> navigation = std::make_shared<CISViewNavigationContext>(isView);
    std::map<std::wstring, SISKey> keys;
    CAppThemeInfoBase baseTheme;
    CAppThemeInfoOffice2007 officeTheme;
    CAppThemeInfoBase* theme = &baseTheme;
    QMainWindow frame;
    QWidget pane;
    // Keeps the pane's address, so it is declared after the pane and destroyed before it.
    QBUI::CWidgetHostWnd paneHost{&pane, false};
    std::shared_ptr<CHostWndI> window;
    std::shared_ptr<CAppViewISPropsImpl> view;
};

} // namespace

TEST_F(ItemPropsViewTest, TheWindowHasTheNavigationToolbarOverTheGrid)
{
    for (const GUID& iid : {IID_CAppViewI, CVQAppViewI::GetIID(), CAppViewISI::GetIID()}) {
        std::shared_ptr<void> out;
        EXPECT_TRUE(view->QueryInterface(iid, out));
        EXPECT_NE(out, nullptr);
    }
    CISPropsDlg& dialog = *Dialog();
    EXPECT_EQ(dialog.windowTitle(), "Properties");
    EXPECT_FALSE(dialog.isWindow()) << "embedded in its pane";
    QWidget* toolBar = QBUI::FindWidgetById(&dialog, 0xE800);
    ASSERT_EQ(toolBar, &dialog.ToolBar());
    std::vector<int> ids;
    for (QAction* action : dialog.ToolBar().actions())
        ids.push_back(QBUI::WidgetId(dialog.ToolBar().widgetForAction(action)));
    // Collected in the order of the toolbar's actions, so the sequence is checked too: the two
    // buttons, then the combo box.
    EXPECT_EQ(ids, (std::vector<int>{920, 921, 248}));
    EXPECT_EQ(QBUI::FindWidgetById(&dialog, 248)->width(), 120);
    auto* grid = qobject_cast<QBUI::CPropertyGridWnd*>(QBUI::FindWidgetById(&dialog, 10233));
    ASSERT_NE(grid, nullptr);
    EXPECT_DOUBLE_EQ(grid->GetDivider(), 0.3);
    EXPECT_EQ(grid->Tree()->model()->rowCount(), 0) << "no item selected yet";
    EXPECT_EQ(Buttons(), (std::vector<bool>{false, false}));
}

TEST_F(ItemPropsViewTest, TheGridFollowsTheSelectionAndTheNavigationStepsInThisViewOnly)
{
    // Published out of order on purpose of the check: the steps below go through alpha, bravo,
    // Charlie, by name without regard to case. Bravo, last in the list given here, is therefore in
    // the middle and has both buttons enabled.
    PublishList({L"Charlie", L"alpha", L"bravo"});
    Select(L"bravo");
    EXPECT_EQ(ShownAlias(), "bravo");
    auto& combo = Dialog()->NavigationCombo();
    EXPECT_EQ(combo.currentText(), "bravo");
    EXPECT_EQ(Buttons(), (std::vector<bool>{true, true}));
    qbtest::SaveScreenshot(&pane, "itemprops_view");

    // The steps build on each other: from bravo 920 goes on to Charlie, the last, where 920 goes
    // off; 921 comes back to bravo; entry 0 is alpha, the first, where 921 is off.
    struct Step {
        const char* what;
        std::function<void()> act;
        QString shown;
        std::vector<bool> buttons;
    } const steps[] = {
        {"920", [this] { Dialog()->CommandAction(920)->trigger(); }, "Charlie", {false, true}},
        {"921", [this] { Dialog()->CommandAction(921)->trigger(); }, "bravo", {true, true}},
        {"an entry chosen",
         [&combo] {
             combo.setCurrentIndex(0);
             // Setting the index in code does not make a QComboBox emit activated, which stands
             // for a choice by the user, so it is emitted here.
             emit combo.activated(0);
         },
         "alpha", {true, false}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        EXPECT_EQ(ShownAlias(), step.shown);
        EXPECT_EQ(combo.currentText(), step.shown);
        EXPECT_EQ(Buttons(), step.buttons);
        SISKey focused;
        // Checked after each step, since stepping must not write back to the model it shares with
        // the application.
        ASSERT_TRUE(isView->GetSelection(&focused, nullptr));
        EXPECT_EQ(focused, keys.at(L"bravo")) << "the application's selection stays";
    }

    view->Release();
    // At alpha 920 was still enabled, so its going off shows the effect of Release.
    EXPECT_EQ(Buttons(), (std::vector<bool>{false, false}));
    Dialog()->CommandAction(921)->trigger();
    EXPECT_EQ(ShownAlias(), "alpha") << "no navigation after Release";
}

TEST_F(ItemPropsViewTest, AnEditedAliasReachesTheItemThroughTheViewsController)
{
    Select(L"alpha");
    struct Case {
        QString typed;
        std::wstring stored;
    } const cases[] = {
        {"Alfa", L"Alfa"},
        {"a:b", L"Alfa"}, // no valid name: refused, the stored one shown again
    };
    // The second case starts from the first one's result: "a:b" is refused and leaves "Alfa", not
    // the folder's first name.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        Tree().setCurrentIndex(AliasCell().siblingAtColumn(0));
        Tree().edit(AliasCell());
        // The alias is edited in a single line, so the editor looked for is a QLineEdit.
        auto* editor = Tree().viewport()->findChild<QLineEdit*>();
        ASSERT_NE(editor, nullptr);
        editor->setText(c.typed);
        emit Tree().itemDelegate()->commitData(editor);
        emit Tree().itemDelegate()->closeEditor(editor);
        // Lets events that closing the editor left in the queue run before the results are read.
        qbtest::PumpEvents();
        EXPECT_EQ(StoredName(L"alpha"), c.stored);
        EXPECT_EQ(ShownAlias().toStdWString(), c.stored);
    }
}

TEST_F(ItemPropsViewTest, AChangeElsewhereAndAThemeChangeShowWithoutARebuild)
{
    Select(L"alpha");
    // Kept only to compare addresses at the end: a rebuild would put other grid items in the cell.
    const QBUI::CPropGridItem* shownItem = Dialog()->Grid().ItemAt(AliasCell());
    ASSERT_NE(shownItem, nullptr);

    CVQISPtr item;
    ASSERT_EQ(LoadISByRef(keys.at(L"alpha"), item), S_OK);
    // Written straight to the item, past the view; the message below is what tells the view to
    // read it again.
    SetISAlias(item, L"Alpha One");
    CVQMVCMsgISChangedImpl changed({{keys.at(L"alpha"), 4, 0}});
    isView->Notify(0, &changed);
    EXPECT_EQ(ShownAlias(), "Alpha One");

    // A spare widget given the office theme supplies the expected look, so no style text has to be
    // repeated here.
    QWidget officeGrid;
    officeTheme.ApplyToPropertyGrid(officeGrid);
    // The two looks must differ beforehand, or the comparison after the switch would prove
    // nothing.
    ASSERT_NE(Dialog()->Grid().property(kThemeLookProperty), officeGrid.property(kThemeLookProperty));
    // Set before the message goes out, because the view gets the theme through the function handed
    // to the factory.
    theme = &officeTheme;
    QBUI::BroadcastToDescendants(&pane, {CMainFrame::kMsgThemeChanged, 0, 0});
    qbtest::PumpEvents();
    EXPECT_EQ(Dialog()->Grid().property(kThemeLookProperty), officeGrid.property(kThemeLookProperty));
    EXPECT_EQ(Dialog()->Grid().styleSheet(), officeGrid.styleSheet());
    // The toolbar takes its style from the frame's menu bar, set in SetUp, and not from the
    // theme's grid look.
    EXPECT_EQ(Dialog()->ToolBar().styleSheet(), frame.menuBar()->styleSheet()) << "the frame's bars' look";
    EXPECT_EQ(Dialog()->Grid().ItemAt(AliasCell()), shownItem) << "the rows were not rebuilt";
}
