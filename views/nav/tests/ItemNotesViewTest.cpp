// The notes view made by its factory over the application's notes model and a real
// catalogue: typed text reaching the right note whatever the user does next, the markup page
// of an item without notes, the commands' states and the titles.

#include "views/nav/views/CAppViewFactoryDetailImpl.h"
#include "views/nav/views/CAppViewItemNotesImpl.h"
#include "views/nav/views/CDetailToolBar.h"
#include "views/nav/views/CItemNotesDlg.h"

#include "app/core/VQISRefHelpers.h"
#include "app/events/CEngineEvtISHandlerBase.h"
#include "app/messages/CVQMVCMsgISBaseImpl.h"
#include "app/models/CVQAppModelCatalogImpl.h"
#include "app/models/CVQAppModelISViewImpl.h"
#include "app/models/VQAppModels.h"
#include "app/navigation/CISViewNavigationContext.h"
#include "app/shell/themes/CAppThemeInfoBase.h"
#include "catalog/catalog/CVQCatalog.h"
#include "database/archives/CRKGetPasswordNoUIImpl.h"
#include "model/item/CEvtISViewISChanged2.h"
#include "catalog/vfolders/UserItems.h"
#include "platform/ui/widgets/WidgetIds.h"
#include "services/settings/CVQAppSettings.h"
#include "services/startup/ServicesStartup.h"
#include "testsupport/ScopedTempDir.h"
#include "testsupport/ui/WidgetShots.h"
#include "testsupport/uifw/CGuiExecutorManualImpl.h"
#include "uifw/widgets/host/CWidgetHostWnd.h"
#include "uifw/widgets/markup/CStaticMarkupCtrl.h"
#include "views/nav/navigation/CISNavigationComboBox.h"

#include <QAction>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <map>

using namespace QBUI;

namespace {

// Delivers the item-view-changed event to every model at once as 5004, as the engine-event
// queue does on the GUI thread.
class CNotesChangeDelivery : public VQAppCore::CEngineEvtISHandlerBase {
public:
    // One message on the stack serves each model in turn and dies with this call, so a receiver
    // must not keep its address. The event counts as handled whatever the models do with it.
    bool OnISViewISChanged(const VQAppCore::CEvtISViewISChanged2& event, CVQCmdCallbackI*) override
    {
        CVQMVCMsgISChangedImpl message(event);
        for (const CVQAppModelPtr& model : GetAppModels())
            model->Notify(0, &message);
        return true;
    }
};

// The fixture wires the catalogue, item view and notes models to a real catalogue with three
// items, then builds the view through its factory. The tests drive it from two sides: Select() and
// Run() act as the user would, while StoreNote() and StoredNotes() go straight to the notes
// module, so what was stored is checked apart from what the edit shows.
class ItemNotesViewTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The static local starts the services once per process, even if the suite is set up
        // again, and later set-ups check the remembered result.
        static const bool started = InitServiceObjects(std::make_shared<CRKGetPasswordNoUIImpl>());
        ASSERT_TRUE(started);
    }

    void SetUp() override
    {
        // The steps build on each other: the models are registered, then the catalogue is created,
        // then its root receives the items, and only then is the view made and bound to that
        // catalogue.
        SetAppModels({catalog, isView, notes});
        ASSERT_EQ(catalog->CreateCatalog(dir.WPath("notes.vqdb")), S_OK);
        CVQISPtr root;
        ASSERT_EQ(catalog->GetCatalog()->GetISModule()->GetRootIS(CVQCatalog::kRootKindDiscs, root), S_OK);
        for (const wchar_t* name : {L"alpha", L"bravo", L"charlie"}) {
            CVQISPtr item;
            ASSERT_EQ(AddVirtualFolder(name, root, &item), S_OK);
            // The key of each new item is kept under its name, so the tests can speak of "alpha"
            // and have the key looked up.
            ASSERT_EQ(GetISRef(*item, keys[name]), 1);
        }
        ASSERT_TRUE(notes->GetNotesModule(module));

        auto* layout = new QVBoxLayout(&pane);
        layout->setContentsMargins(0, 0, 0, 0);
        pane.resize(360, 260);
        // The factory is local to this method, but the theme callback captures the fixture and not
        // a local, so it stays valid for as long as the view lives.
        CAppViewFactoryDetailImpl<CAppViewItemNotesImpl> factory([this] {
            SDetailViewEnv env;
            env.navigation = navigation;
            env.theme = [this] { return &theme; };
            return env;
        });
        RKUIMFC::CAppViewPtr made;
        factory.CreateView(&paneHost, 916, made, window);
        view = std::dynamic_pointer_cast<CAppViewItemNotesImpl>(made);
        ASSERT_NE(view, nullptr);
        // The dialog is placed in the layout after OnCreated and before Initialise, so the view is
        // already in a shown pane when it is bound.
        view->OnCreated();
        layout->addWidget(Dialog());
        pane.show();
        ASSERT_EQ(view->Initialise(catalog->GetCatalog()), S_OK);
    }

    void TearDown() override
    {
        // The view goes before its window, and both go before the catalogue shuts down and the
        // models are unregistered, since the view works on all of these.
        view.reset();
        window.reset();
        catalog->OnAppExit();
        ClearAppModels();
    }

    CItemNotesDlg* Dialog() const { return view->GetDialog(); }
    void Select(const wchar_t* name)
    {
        isView->SetSelection(keys.at(name), {keys.at(name)}, 0);
        // The test fires the selection event itself after setting the selection in the model. An
        // unknown name throws from keys.at before either step.
        CVQEvent<VQAppCore::CEvtISViewSelChanged>::Fire({});
    }
    void SelectNothing()
    {
        isView->SetSelection({}, {}, 0);
        CVQEvent<VQAppCore::CEvtISViewSelChanged>::Fire({});
    }
    // This bypasses the notes model and the view, so a test stores its notes first and selects the
    // item afterwards to have them shown. The note is created empty, given its text and then
    // written back with UpdateISNote.
    void StoreNote(const wchar_t* name, const std::wstring& text)
    {
        CVQISNotePtr note;
        ASSERT_TRUE(module->AddISNote(static_cast<std::uint64_t>(keys.at(name).id), note));
        note->SetText(text);
        ASSERT_TRUE(module->UpdateISNote(note));
    }
    std::vector<std::wstring> StoredNotes(const wchar_t* name) const
    {
        std::vector<CVQISNotePtr> stored;
        EXPECT_TRUE(module->GetISNotes(static_cast<std::uint64_t>(keys.at(name).id), stored));
        std::vector<std::wstring> texts;
        for (const CVQISNotePtr& note : stored)
            texts.push_back(note->GetText());
        return texts;
    }
    // What the user types: the edit's own change signal marks the model.
    void Type(const QString& text) { Dialog()->Edit().setPlainText(text); }
    std::string Shown() const { return Dialog()->Edit().toPlainText().toStdString(); }
    // isVisibleTo asks whether the edit would be visible if the dialog were, so the answer does
    // not depend on the pane being on screen.
    bool EditShown() const { return Dialog()->Edit().isVisibleTo(Dialog()); }
    void Run(UINT id) { Dialog()->CommandAction(id)->trigger(); }
    // Whether 261, 262, 264, 263 are enabled, as the toolbar shows them.
    std::vector<bool> NoteButtons() const
    {
        // The enabled states are brought up to date first, since the buttons would otherwise show
        // those of the last update. The order follows the toolbar: add, delete, back, forward. On
        // the first of three notes the result is {true, true, false, true}.
        Dialog()->Support().UpdateDialogControls();
        std::vector<bool> states;
        for (UINT id : {261u, 262u, 264u, 263u})
            states.push_back(QBUI::FindWidgetById(&Dialog()->ToolBar(), static_cast<int>(id))->isEnabled());
        return states;
    }
    // The texts of the status markup's labels, joined.
    std::wstring StatusText() const
    {
        std::wstring text;
        for (QLabel* label : Dialog()->Status().findChildren<QLabel*>())
            text += label->text().toStdWString();
        return text;
    }
    void FollowStatusLink()
    {
        // The link signal is emitted by hand on the first label whose text holds a link, which
        // stands in for a click without needing its position. If there is none, the test is marked
        // as failed but runs on.
        for (QLabel* label : Dialog()->Status().findChildren<QLabel*>()) {
            if (label->text().contains(QStringLiteral("href"))) {
                emit label->linkActivated(QStringLiteral("#0"));
                return;
            }
        }
        ADD_FAILURE() << "no link in the status markup";
    }

    // Declared first and so destroyed last, after the models that use the catalogue file inside
    // it.
    ScopedTempDir dir;
    std::shared_ptr<CVQAppModelCatalogImpl> catalog =
        std::make_shared<CVQAppModelCatalogImpl>(std::make_shared<CVQAppSettings>());
    std::shared_ptr<CVQAppModelISViewImpl> isView =
        std::make_shared<CVQAppModelISViewImpl>(std::make_shared<CGuiExecutorManualImpl>());
    std::shared_ptr<CVQAppModelItemNotesImpl> notes = std::make_shared<CVQAppModelItemNotesImpl>();
    // Built from isView, so it must stay below it in the declaration order.
    std::shared_ptr<CISViewNavigationContext> navigation = std::make_shared<CISViewNavigationContext>(isView);
    CNotesChangeDelivery delivery;
    CVQCatModuleISNotesPtr module;
    std::map<std::wstring, SISKey> keys;
    CAppThemeInfoBase theme;
    QWidget pane;
    QBUI::CWidgetHostWnd paneHost{&pane, false};
    std::shared_ptr<CHostWndI> window;
    std::shared_ptr<CAppViewItemNotesImpl> view;
};

} // namespace

TEST_F(ItemNotesViewTest, TheWindowHasTheNotesToolbarOverTheEdit)
{
    for (const GUID& iid : {IID_CAppViewI, CVQAppViewI::GetIID(), CLSID_AppViewItemNotes}) {
        std::shared_ptr<void> out;
        EXPECT_TRUE(view->QueryInterface(iid, out));
        EXPECT_NE(out, nullptr);
    }
    std::vector<int> ids;
    // A separator is recorded as 0, so the expected list checks the grouping as well as the order
    // of the buttons.
    for (QAction* action : Dialog()->ToolBar().actions())
        ids.push_back(action->isSeparator() ? 0 : QBUI::WidgetId(Dialog()->ToolBar().widgetForAction(action)));
    EXPECT_EQ(ids, (std::vector<int>{261, 262, 264, 263, 0, 920, 921, 248}));
    EXPECT_EQ(QBUI::FindWidgetById(Dialog(), 248)->width(), 120);
    EXPECT_EQ(QBUI::FindWidgetById(Dialog(), 1391), &Dialog()->Edit());
    EXPECT_EQ(QBUI::FindWidgetById(Dialog(), 1393), &Dialog()->Status());
    EXPECT_EQ(Dialog()->windowTitle(), "Notes");
}

// Text typed into a note reaches that note, or is thrown away with it, whatever comes next.
TEST_F(ItemNotesViewTest, TypedTextReachesTheNoteItWasTypedInto)
{
    // Each case holds the step taken while typed text is still pending, the notes alpha must have
    // in the catalogue afterwards, and the text the edit must then show.
    struct Case {
        const char* what;
        std::function<void()> next;
        std::vector<std::wstring> alpha;
        std::string shown;
    };
    const Case cases[] = {
        {"another item chosen", [this] { Select(L"bravo"); }, {L"line one\nline two"}, "bravo's"},
        {"the note deleted", [this] { Run(262); }, {}, ""},
        // A change elsewhere (a rename) reaches the view as 5004 while the note is edited.
        {"a rename elsewhere",
         [this] {
             CVQMVCMsgISChangedImpl renamed({{keys.at(L"alpha"), 4, 0}});
             notes->Notify(0, &renamed);
         },
         {L"line one\nline two"}, "line one\nline two"},
        {"the catalogue saved", [this] { view->OnBeforeSave(); }, {L"line one\nline two"}, "line one\nline two"},
        {"a new note", [this] { Run(261); }, {L"line one\nline two", L""}, ""},
    };
    // Bravo's note is stored once, outside the loop, because no case changes it.
    StoreNote(L"bravo", L"bravo's");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh start: alpha holds one stored note, shown.
        std::vector<CVQISNotePtr> old;
        // Every note of alpha is removed, since the cases leave different numbers behind: none
        // after the deletion, one after the rename.
        ASSERT_TRUE(module->GetISNotes(static_cast<std::uint64_t>(keys.at(L"alpha").id), old));
        for (const CVQISNotePtr& note : old)
            ASSERT_TRUE(module->DeleteISNote(note));
        StoreNote(L"alpha", L"stored");
        // In some rounds alpha is still selected from the case before, so selecting it again must
        // also reload its notes; the assertion below confirms that it did.
        Select(L"alpha");
        ASSERT_EQ(Shown(), "stored");

        Type("line one\nline two");
        // The flag shows that the text is pending in the model. It must be cleared after the step
        // both when the text was stored and when it was discarded with its note.
        EXPECT_TRUE(notes->IsModified());
        c.next();
        EXPECT_EQ(StoredNotes(L"alpha"), c.alpha);
        EXPECT_EQ(Shown(), c.shown);
        EXPECT_FALSE(notes->IsModified());
    }
    // The save left the view free to follow the next item (its busy flag cleared).
    Select(L"bravo");
    EXPECT_EQ(Shown(), "bravo's");
}

TEST_F(ItemNotesViewTest, AnItemWithoutNotesShowsTheLinkThatMakesOne)
{
    StoreNote(L"alpha", L"only");
    Select(L"alpha");
    EXPECT_TRUE(EditShown());
    qbtest::SaveScreenshot(&pane, "notes_view_note");

    // Deleting the only note swaps the edit for the status page, and adding is the one note
    // command left enabled.
    Run(262);
    EXPECT_FALSE(EditShown());
    EXPECT_TRUE(Dialog()->Status().isVisibleTo(Dialog()));
    EXPECT_NE(StatusText().find(L"This item has no notes."), std::wstring::npos) << StatusText();
    EXPECT_EQ(NoteButtons(), (std::vector<bool>{true, false, false, false}));
    qbtest::SaveScreenshot(&pane, "notes_view_no_notes");

    FollowStatusLink();
    // Events are run before the check, so that work the link may have posted is done by then.
    qbtest::PumpEvents();
    // The link stores an empty note at once, before anything is typed. Choosing bravo later writes
    // the typed text into that same note, so alpha still has one note and not two.
    EXPECT_EQ(StoredNotes(L"alpha"), (std::vector<std::wstring>{L""}));
    EXPECT_TRUE(EditShown());
    Type("made by the link");
    Select(L"bravo");
    EXPECT_EQ(StoredNotes(L"alpha"), (std::vector<std::wstring>{L"made by the link"}));
}

TEST_F(ItemNotesViewTest, WithoutAnItemTheNoteCommandsAreDisabled)
{
    StoreNote(L"alpha", L"one");
    Select(L"alpha");
    SelectNothing();
    EXPECT_FALSE(EditShown());
    EXPECT_NE(StatusText().find(L"Select an item"), std::wstring::npos) << StatusText();
    EXPECT_EQ(NoteButtons(), (std::vector<bool>{false, false, false, false}));
    // Adding without a selected item must not fall back to alpha, the item selected before, so its
    // single note has to stay as it was.
    Run(261);
    EXPECT_EQ(StoredNotes(L"alpha"), (std::vector<std::wstring>{L"one"}));

    // After the release a selection no longer brings the commands back, and the title drops its
    // suffix to the bare "Notes".
    view->Release();
    Select(L"alpha");
    EXPECT_EQ(NoteButtons(), (std::vector<bool>{false, false, false, false})) << "released";
    EXPECT_EQ(view->GetTitle(), L"Notes");
}

// Stepping through the notes, with the title and the buttons at each step.
TEST_F(ItemNotesViewTest, StepsThroughTheNotesWithTheirTitles)
{
    // The second text is stored with CR LF, but the edit hands back its lines joined by a plain
    // line feed, so the steps below expect "second\nwith a CR LF".
    for (const wchar_t* text : {L"first", L"second\r\nwith a CR LF", L"third"})
        StoreNote(L"alpha", text);
    SelectNothing();
    // With nothing selected the title says "no item", while charlie, which is selected but empty,
    // gives "no notes".
    EXPECT_EQ(view->GetTitle(), L"Notes - no item");
    Select(L"charlie");
    EXPECT_EQ(view->GetTitle(), L"Notes - no notes");

    Select(L"alpha");
    // The steps form one continuous walk, each starting where the last one ended. Command 0 runs
    // nothing and checks the state right after the selection.
    struct Step {
        UINT command;
        std::string shown;
        std::wstring title;
        std::vector<bool> buttons;
    } const steps[] = {
        {0, "first", L"Notes - note 1 of 3", {true, true, false, true}},
        {263, "second\nwith a CR LF", L"Notes - note 2 of 3", {true, true, true, true}},
        {263, "third", L"Notes - note 3 of 3", {true, true, true, false}},
        {264, "second\nwith a CR LF", L"Notes - note 2 of 3", {true, true, true, true}},
        {262, "third", L"Notes - note 2 of 2", {true, true, true, false}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.title);
        // The last step deletes note 2 of 3. The position stays at 2, so "third" moves up into it,
        // the title becomes "note 2 of 2", and the forward button goes off because no note
        // follows.
        if (step.command != 0)
            Run(step.command);
        EXPECT_EQ(Shown(), step.shown);
        EXPECT_EQ(view->GetTitle(), step.title);
        EXPECT_EQ(NoteButtons(), step.buttons);
    }
}
