// The whole program in this process on a copy of the demo catalogue: a scan of a temporary
// tree through the engine's scan command is shown by the scan log (910), and the notes pane
// of the default layout follows the selected item and keeps what is typed into it; the preview
// pane shows the selected item and moves between its pane and a tab and back.

#include "app/program/tests/ProgramTestFixture.h"

#include "app/models/CVQAppModelCatalogImpl.h"
#include "app/models/CVQAppModelISViewImpl.h"
#include "app/shell/engine/CVQUIEngine.h"
#include "app/shell/frame/CMainFrame.h"
#include "app/shell/views/VQAppViewFactories.h"
#include "catalog/appstorage/CVQCatModuleAppStgI.h"
#include "catalog/catalog/CVQCatalog.h"
#include "catalog/module/CatalogGuids.h"
#include "catalog/notes/CVQCatModuleISNotesI.h"
#include "catalog/sessions/CCatModuleI.h"
#include "model/helpers/ISNameHelpers.h"
#include "testsupport/model/CVolumeServiceTestDouble.h"
#include "testsupport/ui/WidgetShots.h"
#include "uifw/routing/VQUITypes.h"
#include "uifw/views/CAppViewContainerI.h"
#include "uifw/views/CAppViewManager.h"
#include "uifw/widgets/markup/CStaticMarkupCtrl.h"
#include "views/nav/views/CAppViewItemNotesImpl.h"
#include "views/nav/previews/CItemPreviewDisplayImageImpl.h"
#include "views/nav/previews/CPreviewImageViewer.h"
#include "views/nav/views/CAppViewItemPreviewImpl.h"
#include "views/nav/views/CItemPreviewDlg.h"
#include "views/nav/views/CAppViewScanLogImpl.h"
#include "views/nav/views/CItemNotesDlg.h"
#include "views/nav/views/CSplitViewSessionData.h"
#include "views/nav/views/CSplitViewSessionsList.h"

#include <QAction>
#include <QDockWidget>
#include <QImage>
#include <QPlainTextEdit>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// Starts the whole program on a copy of the demo catalogue and checks its scan log, notes pane and
// preview pane from the outside. Tests find a view by kind through the engine's view manager, find
// an item by its display name, and move the selection through the item view model; the event pump
// then lets the views follow before anything is read from them. SetUp has to fetch the catalogue
// model before a test body runs, and TearDown saves through that same model before the base class
// tears down.
class DetailViewsTest : public ProgramTestFixture {
protected:
    void SetUp() override
    {
        ProgramTestFixture::SetUp();
        // A failed ASSERT in the base set-up returns only from that function, so it is tested here
        // before the program is started.
        if (HasFatalFailure())
            return;
        frame = StartOnDemoCopy(ProgramEnv(), QSize(1100, 760));
        ASSERT_NE(frame, nullptr);
        qbtest::PumpEvents(50);
        ASSERT_TRUE(app->GetCatalogModel(catalogModel));
        ASSERT_NE(catalogModel->GetCatalog(), nullptr);
    }

    // What the test changed is saved: closing asks nothing.
    void TearDown() override
    {
        // TearDown also runs after a SetUp that stopped half way, when the model or its catalogue
        // may still be null. The save comes before the base tear-down, while the catalogue is
        // still open.
        if (catalogModel && catalogModel->GetCatalog()) {
            EXPECT_EQ(catalogModel->GetCatalog()->Save(), S_OK);
        }
        ProgramTestFixture::TearDown();
    }

    // Gives null both when no view of the kind exists and when the first one is of another class,
    // so one null check in the caller covers both.
    template <class View>
    std::shared_ptr<View> FirstOfKind(int kind) const
    {
        const auto manager = app->GetUIEngine()->GetViewManager();
        std::size_t position = 0;
        if (!manager->FindFirstOfKind(kind, position))
            return nullptr;
        return std::dynamic_pointer_cast<View>(manager->GetViewAt(position));
    }
    std::shared_ptr<CVQCatalog> Catalog() const { return catalogModel->GetCatalog(); }
    // The demo's item of that name.
    SISKey Find(const std::wstring& name) const
    {
        const auto module = Catalog()->GetISModule();
        DWORD count = 0;
        EXPECT_EQ(module->GetISCount(count), S_OK);
        // Ids are probed from 1 upwards and may have gaps, so the bound lies well above the number
        // of items: 100 items probe ids 1 to 415.
        for (ULONGLONG id = 1; id < count * 4 + 16; ++id) {
            CVQISPtr item;
            // An id without an item is passed over. If several items share the name, the one with
            // the lowest id is returned.
            if (SUCCEEDED(module->GetIS(id, item)) && item && GetISDisplayName(item) == name)
                return SISKey(static_cast<LONGLONG>(id), 0);
        }
        // ADD_FAILURE does not stop the test: the caller goes on with a default key, and later
        // checks may fail as a result.
        ADD_FAILURE() << "no item " << qbwin::WideToUtf8(name) << " in the demo";
        return {};
    }
    // Makes the key both the focused item and the whole selection. The ASSERT leaves only this
    // helper, so a test continues after a failure here.
    void Select(const SISKey& key)
    {
        std::shared_ptr<CVQAppModelISViewImpl> isView;
        ASSERT_TRUE(app->GetISViewModel(isView));
        isView->SetSelection(key, {key}, 0);
        qbtest::PumpEvents(20);
    }

    QBUI::CMainFrame* frame = nullptr;
    std::shared_ptr<CVQAppModelCatalogImpl> catalogModel;
};

} // namespace

TEST_F(DetailViewsTest, TheScanLogShowsTheSessionOfAScan)
{
    ScopedTempDir tree;
    fs::create_directories(tree.Path() / "docs");
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before the scan reads it.
    std::ofstream(tree.Path() / "docs" / "a.txt") << "alpha";
    std::ofstream(tree.Path() / "b.txt") << "bravo";
    // The size matters at the end of the test: the stored preview must be narrower than 1600, the
    // decoded original exactly 1600 by 900.
    QImage picture(1600, 900, QImage::Format_RGB32);
    picture.fill(QColor(30, 140, 90));
    ASSERT_TRUE(picture.save(QString::fromStdString((tree.Path() / "picture.png").string()), "PNG"));
    CVolumeServiceTestDouble volumes;
    volumes.SetDrive({tree.WPath(), L"TREE", 0x2468ACE0});

    const std::shared_ptr<CVQCatalog> catalog = Catalog();
    // With a null output the call only asks whether the module is present; it is loaded only if
    // the catalogue does not hold it yet.
    if (!catalog->GetModule(GUID_CM_ISMediaReader, nullptr)) {
        ASSERT_EQ(catalog->LoadModule(GUID_CM_ISMediaReader), S_OK);
    }
    CVQCatModulePtr module;
    ASSERT_TRUE(catalog->GetModule(GUID_CM_ISMediaReader, &module));
    const auto sessions = VQQueryInterface<VQReadISMedia::CCatModuleI>(module, IID_VQReadISMediaCatModuleI);
    ASSERT_NE(sessions, nullptr);
    // Counted before the scan, so sessions already in the demo do not disturb the check for
    // exactly one more.
    std::size_t before = 0;
    ASSERT_TRUE(sessions->GetSessionCount(before));

    ASSERT_NE(ScanThroughEngine(catalog, tree.WPath()), 0u);
    qbtest::PumpEvents(50);
    std::size_t after = 0;
    ASSERT_TRUE(sessions->GetSessionCount(after));
    ASSERT_EQ(after, before + 1);
    VQReadISMedia::CSessionInfoPtr last;
    // Sessions are indexed from 0, and the new one is expected at the end: with 3 sessions after
    // the scan it is index 2.
    ASSERT_TRUE(sessions->GetSession(after - 1, last));

    EXPECT_EQ(FirstOfKind<QBUI::CAppViewScanLogImpl>(QBUI::kAppViewScanLog), nullptr) << "not in the default layout";
    frame->OnCmdMsg(910, CN_COMMAND, nullptr, nullptr);
    qbtest::PumpEvents(50);
    const auto log = FirstOfKind<QBUI::CAppViewScanLogImpl>(QBUI::kAppViewScanLog);
    ASSERT_NE(log, nullptr) << "910 made the scan log";
    EXPECT_EQ(log->GetTitle(), L"Scan Log");
    QBUI::CSplitViewSessionsList& list = *log->GetSessionsList();
    // One row for each session, in the module's order, so the last row must carry the id and time
    // of the session just made.
    ASSERT_EQ(static_cast<std::size_t>(list.topLevelItemCount()), after);
    EXPECT_EQ(list.SessionIdAt(static_cast<int>(after) - 1), last->GetID());
    EXPECT_EQ(list.topLevelItem(static_cast<int>(after) - 1)->text(0).toStdWString(),
              QBUI::CSplitViewSessionsList::FormatSessionTime(*last));
    EXPECT_TRUE(list.isVisible());
    list.setCurrentItem(list.topLevelItem(static_cast<int>(after) - 1));
    EXPECT_EQ(log->GetSessionData()->model()->rowCount(), 0) << "every file was read";
    qbtest::SaveScreenshot(frame, "program_scan_log");

    // The scanned picture's stored preview, then its original file decoded on a worker.
    const auto preview = FirstOfKind<QBUI::CAppViewItemPreviewImpl>(QBUI::kAppViewItemPreview);
    ASSERT_NE(preview, nullptr);
    Select(Find(L"picture.png"));
    ASSERT_NE(preview->GetShownDisplay(), nullptr);
    // This check makes the static_cast below valid: the display is treated as the image display
    // only once its id says so.
    ASSERT_EQ(preview->GetShownDisplay()->GetPreviewID(), QBUI::kPreviewImage);
    auto& image = static_cast<QBUI::CItemPreviewDisplayImageImpl&>(*preview->GetShownDisplay());
    // Copied by value, because the viewer reports another size once the original file is shown.
    const QSize storedSize = image.Viewer().ImageSize();
    EXPECT_LT(storedSize.width(), 1600) << "the stored preview is smaller than the original";
    std::vector<bool> answers;
    // Set before the command is sent, so that the worker's answer cannot be missed.
    image.SetSourceShownHandler([&](bool shown) { answers.push_back(shown); });
    preview->OnCommand(QBUI::CItemPreviewDisplayImageImpl::kCmdSourceFile);
    // The answer arrives through the event loop. The wait ends at the first answer or after 200
    // rounds, so a lost answer fails the check below instead of hanging the test.
    for (int i = 0; i < 200 && answers.empty(); ++i)
        qbtest::PumpEvents(10);
    EXPECT_EQ(answers, std::vector<bool>{true});
    EXPECT_EQ(image.Viewer().ImageSize(), QSize(1600, 900));
}

TEST_F(DetailViewsTest, TheNotesPaneKeepsWhatIsTypedForTheSelectedItem)
{
    const auto notes = FirstOfKind<QBUI::CAppViewItemNotesImpl>(QBUI::kAppViewItemNotes);
    ASSERT_NE(notes, nullptr) << "the default layout holds the real notes view";
    EXPECT_TRUE(notes->IsInitialised()) << "bound to the open catalogue";
    QBUI::CItemNotesDlg* dialog = notes->GetDialog();
    ASSERT_NE(dialog, nullptr);
    auto* pane = frame->findChild<QDockWidget*>(QStringLiteral("pane916"));
    ASSERT_NE(pane, nullptr);
    EXPECT_TRUE(pane->isAncestorOf(dialog));

    const SISKey chime = Find(L"Morning Chime.mp3");
    const SISKey music = Find(L"Music");
    Select(chime);
    // isVisibleTo asks only about hiding below the dialog, so the answer holds even while another
    // tab covers the pane.
    EXPECT_FALSE(dialog->Edit().isVisibleTo(dialog)) << "the demo's item has no notes";
    dialog->CommandAction(QBUI::CItemNotesDlg::kCmdNewNote)->trigger();
    ASSERT_TRUE(dialog->Edit().isVisibleTo(dialog));
    dialog->Edit().setPlainText(QStringLiteral("Rings at seven.\nA second line."));
    pane->raise();
    qbtest::PumpEvents(20);
    qbtest::SaveScreenshot(frame, "program_notes_pane");

    // No save command is given: moving the selection away must by itself store the text, which is
    // then read from the notes module and not from the editor.
    Select(music);
    CVQCatModuleISNotesPtr module;
    ASSERT_TRUE(notes->GetModel()->GetNotesModule(module));
    std::vector<CVQISNotePtr> stored;
    ASSERT_TRUE(module->GetISNotes(static_cast<std::uint64_t>(chime.id), stored));
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0]->GetText(), L"Rings at seven.\nA second line.");
    // Coming back fills the editor from the stored note, which completes the round trip, line
    // break included.
    Select(chime);
    EXPECT_EQ(dialog->Edit().toPlainText(), QStringLiteral("Rings at seven.\nA second line."));
}

TEST_F(DetailViewsTest, ThePreviewPaneShowsTheItemAndMovesToATabAndBack)
{
    const auto preview = FirstOfKind<QBUI::CAppViewItemPreviewImpl>(QBUI::kAppViewItemPreview);
    ASSERT_NE(preview, nullptr) << "the default layout holds the real preview view";
    EXPECT_TRUE(preview->IsInitialised());
    ASSERT_NE(preview->GetDialog(), nullptr);
    auto* pane = frame->findChild<QDockWidget*>(QStringLiteral("pane917"));
    ASSERT_NE(pane, nullptr);
    EXPECT_TRUE(pane->isAncestorOf(preview->GetDialog()));
    pane->raise();

    Select(Find(L"Morning Chime.mp3"));
    ASSERT_NE(preview->GetShownDisplay(), nullptr);
    // An item without a preview still gets a display, the one for "not available", so the shown
    // display is not null here.
    EXPECT_EQ(preview->GetShownDisplay()->GetPreviewID(), QBUI::kPreviewNotAvailable) << "no stored preview";
    qbtest::SaveScreenshot(frame, "program_preview_pane");

    const auto manager = app->GetUIEngine()->GetViewManager();
    std::size_t index = 0;
    ASSERT_TRUE(manager->FindViewIndex(preview->GetId(), index));
    const int state = manager->GetViewContainerState(index);
    // The same command is triggered twice: first to the other state, then back to the starting
    // one. A docked start expects tabbed, then docked. The int{} conversions give the list one
    // element type, which the range-for needs to deduce it.
    for (const int expected : {state == RKUIMFC::kViewStateTabbed ? int{RKUIMFC::kViewStateDocked} : int{RKUIMFC::kViewStateTabbed},
                               state}) {
        preview->GetDialog()->CommandAction(QBUI::CItemPreviewDlg::kCmdSwitchState)->trigger();
        qbtest::PumpEvents(20);
        // The view's index can change when it moves to another container, so it is looked up again
        // by id.
        ASSERT_TRUE(manager->FindViewIndex(preview->GetId(), index));
        EXPECT_EQ(manager->GetViewContainerState(index), expected);
    }
}
