// The catalogue folder list on the small catalogue: it follows the item-view model's
// current item, goes up, and reloads when its folder goes.

#include "views/list/lists/CAppViewCatListImpl.h"
#include "views/list/tests/ListTestCatalog.h"
#include "views/list/tests/TestUIOperations.h"

#include "app/messages/CVQMVCMsgISBaseImpl.h"
#include "app/queue/CVQEngEventsProc.h"
#include "app/shell/views/VQAppViewFactories.h"
#include "catalog/catalog/CVQCatalog.h"
#include "core/uicontext/CVQUICntxFactoryHolder.h"
#include "core/uicontext/UIQuestion.h"
#include "model/helpers/ISAttrHelpers.h"
#include "model/helpers/ISNameHelpers.h"
#include "testsupport/ui/WidgetShots.h"
#include "uifw/routing/VQHandlerGuard.h"
#include "uifw/widgets/host/CWidgetHostWnd.h"
#include "uifw/widgets/uicontext/CVQUICntxFactoryWndImpl.h"
#include "views/list/bar/CISListViewBarCtrl.h"
#include "views/list/displays/CISListItemModel.h"
#include "views/list/displays/CVQISListCtrlWrapperLV.h"
#include "views/list/displays/CVQISListCtrlWrapperThumbs.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QWidget>

#include <functional>

using namespace QBUI;

namespace {

class CatListViewTest : public ListTestCatalog {
protected:
    void SetUp() override
    {
        ListTestCatalog::SetUp();
        OpenSmall();
        CVQISPtr root;
        ASSERT_EQ(Catalog()->GetISModule()->GetRootIS(CVQCatalog::kRootKindDiscs, root), S_OK);
        rootKey = SISKey(static_cast<LONGLONG>(root->GetID()), 0);
        SCatListViewEnv env;
        env.operations = ui.operations;
        view = std::make_shared<CAppViewCatListImpl>(7, env);
        host = view->CreateWnd(&parentHost, kCatListControlId);
        view->OnCreated();
        parent.resize(640, 360);
        QBUI::CWidgetHostWnd::WidgetOf(host.get())->setGeometry(0, 0, 640, 360);
    }
    void TearDown() override
    {
        view->Release();
        host.reset();
        view.reset();
        ListTestCatalog::TearDown();
    }

    // The list is bound to the catalogue while the key's item is current.
    void ShowFolder(const SISKey& key)
    {
        models.view->SetCurrentIS(Load(key), 0, 0);
        if (!view->IsInitialised()) {
            ASSERT_EQ(view->Initialise(Catalog()), S_OK);
        }
    }
    SISKey Shown()
    {
        CVQISPtr folder;
        return view->GetFolder(folder) ? SISKey(static_cast<LONGLONG>(folder->GetID()), 0) : SISKey();
    }
    SISKeyArray Selected()
    {
        SISKey focused;
        SISKeyArray keys;
        EXPECT_TRUE(view->GetSelection(focused, keys));
        return keys;
    }

    STestUIOperations ui;
    QWidget parent;
    QBUI::CWidgetHostWnd parentHost{&parent, false};
    std::shared_ptr<CAppViewCatListImpl> view;
    std::shared_ptr<CHostWndI> host;
    SISKey rootKey;
};

TEST_F(CatListViewTest, FollowsTheCurrentItemAndSelectsItsFirstRow)
{
    ShowFolder(ids.media);
    EXPECT_EQ(Shown(), ids.media);
    EXPECT_EQ(view->GetRowCount(), ids.MediaRows().size());
    EXPECT_EQ(Selected(), SISKeyArray{ids.albums});
    models.view->SetCurrentIS(Load(ids.albums), 1, 0);
    EXPECT_EQ(Shown(), ids.albums);
    parent.show();
    models.view->SetCurrentIS(Load(ids.media), 1, 0);
    qbtest::SaveScreenshot(&parent, "catlist_media_details");
    view->SetViewMode(kViewModeIcons);
    qbtest::SaveScreenshot(&parent, "catlist_media_icons");
    view->SetViewMode(kViewModeReport);
    qbtest::SaveScreenshot(&parent, "catlist_media_report");
    EXPECT_EQ(Shown(), ids.media);
}

TEST_F(CatListViewTest, UpKeysAreHandledEvenAtTheRootAndGoingUpSelectsTheFolderLeft)
{
    struct SCase {
        const char* label;
        bool atRoot;
        int key;
        Qt::KeyboardModifiers modifiers;
        bool handled;
        bool wentUp;
    } cases[] = {
        {"Ctrl+Page Up at the root", true, Qt::Key_PageUp, Qt::ControlModifier, true, false},
        {"Backspace at the root", true, Qt::Key_Backspace, Qt::NoModifier, true, false},
        {"Ctrl+Page Up", false, Qt::Key_PageUp, Qt::ControlModifier, true, true},
        {"Shift+Backspace", false, Qt::Key_Backspace, Qt::ShiftModifier, true, true},
        {"Page Up alone", false, Qt::Key_PageUp, Qt::NoModifier, false, false},
        {"Ctrl+Return", false, Qt::Key_Return, Qt::ControlModifier, false, false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.label);
        const SISKey from = c.atRoot ? rootKey : ids.albums;
        ShowFolder(from);
        ASSERT_EQ(Shown(), from);
        EXPECT_EQ(view->CanGoUp(), !c.atRoot);
        EXPECT_EQ(view->OnKeyDown(c.key, 1, c.modifiers), c.handled);
        if (c.wentUp) {
            EXPECT_EQ(Shown(), ids.media);
            EXPECT_EQ(models.view->GetCurrentISRef(), ids.media);
            EXPECT_EQ(Selected(), SISKeyArray{ids.albums});
        } else {
            EXPECT_EQ(Shown(), from);
        }
    }
    ShowFolder(rootKey);
    EXPECT_FALSE(view->GoUp());
    EXPECT_EQ(Shown(), rootKey);
}

TEST_F(CatListViewTest, DeletingTheShownFolderElsewhereReloadsTheList)
{
    // The list was handed "Albums" while "Media" became current: the deletion brings it
    // back to the current item.
    ShowFolder(rootKey);
    view->SetPendingFolder(*Catalog()->GetCatalogGUID(), static_cast<ULONGLONG>(ids.albums.id));
    models.view->SetCurrentIS(Load(ids.media), 1, 0);
    ASSERT_EQ(Shown(), ids.albums);
    CVQMVCMsgISDeletedImpl albumsGone(SISKeyArray{ids.albums});
    models.view->Notify(0, &albumsGone);
    EXPECT_EQ(Shown(), ids.media);

    // A deletion of one of its rows reads the folder again; of an item elsewhere, nothing.
    const SISKey cases[] = {ids.song, rootKey};
    for (const SISKey& gone : cases) {
        CVQMVCMsgISDeletedImpl deleted(SISKeyArray{gone});
        models.view->Notify(0, &deleted);
        EXPECT_EQ(Shown(), ids.media);
    }

    // The shown folder goes while it is the current item: the model forgets it and the
    // list shows the catalogue's root instead of rows of a folder that is gone.
    CVQMVCMsgISDeletedImpl deleted(SISKeyArray{ids.media});
    models.view->Notify(0, &deleted);
    EXPECT_EQ(Shown(), rootKey);
}

TEST_F(CatListViewTest, ThePendingFolderOpensOnceAndAnUnknownOneOpensTheRoot)
{
    ShowFolder(ids.media);
    struct SCase {
        const char* label;
        bool otherCatalog;
        ULONGLONG folder;
        SISKey shown;
    } cases[] = {
        {"its folder", false, static_cast<ULONGLONG>(ids.albums.id), ids.albums},
        {"a folder that is gone", false, 999999, rootKey},
        {"another catalogue's folder", true, static_cast<ULONGLONG>(ids.albums.id), rootKey},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.label);
        GUID catalog = *Catalog()->GetCatalogGUID();
        if (c.otherCatalog)
            catalog.Data1 ^= 1;
        view->SetPendingFolder(catalog, c.folder);
        models.view->SetCurrentIS(Load(ids.song), 1, 0);
        EXPECT_EQ(Shown(), c.shown);
        // The next reload follows the model again.
        models.view->SetCurrentIS(Load(ids.media), 1, 0);
        EXPECT_EQ(Shown(), ids.media);
    }
}

// An item moved out of the shown folder (as Move To and a drop move it) leaves the rows, one
// moved into it joins them: the folder's children are read again.
TEST_F(CatListViewTest, AnItemMovedOutOfOrIntoTheShownFolderChangesItsRows)
{
    VQAppCore::CVQEngEventsProc events(models.executor);
    ShowFolder(ids.media);
    auto* list = dynamic_cast<CVQISListCtrlWrapperLV*>(view->GetDisplays().list);
    ASSERT_NE(list, nullptr);
    const CISListDataAccessPtr rows = list->GetModel()->GetRows();
    ASSERT_NE(rows, nullptr);
    ASSERT_GE(rows->FindRow(ids.link), 0);
    const unsigned before = view->GetRowCount();

    ASSERT_EQ(Catalog()->GetISModule()->MoveIS(Load(ids.link), Load(ids.albums)), S_OK);
    models.executor->RunPending();
    EXPECT_EQ(rows->FindRow(ids.link), -1);
    EXPECT_EQ(view->GetRowCount(), before - 1);
    EXPECT_EQ(list->GetModel()->rowCount(), static_cast<int>(before - 1));

    ASSERT_EQ(Catalog()->GetISModule()->MoveIS(Load(ids.link), Load(ids.media)), S_OK);
    models.executor->RunPending();
    EXPECT_GE(rows->FindRow(ids.link), 0);
    EXPECT_EQ(view->GetRowCount(), before);
    EXPECT_EQ(Shown(), ids.media);
}

// A note added to or deleted from an item of the list, through the notes model as the notes
// view does it, reaches the list as a change of the item: its row's notes overlay follows,
// the other rows keep theirs.
TEST_F(CatListViewTest, TheNotesOverlayOfARowFollowsItsNotes)
{
    VQAppCore::CVQEngEventsProc events(models.executor);
    ShowFolder(ids.media);
    auto* list = dynamic_cast<CVQISListCtrlWrapperLV*>(view->GetDisplays().list);
    ASSERT_NE(list, nullptr);
    const CISListDataAccessPtr rows = list->GetModel()->GetRows();
    ASSERT_NE(rows, nullptr);
    const auto Overlay = [&](const SISKey& key) {
        const int row = rows->FindRow(key);
        return row < 0 ? -1 : rows->GetOverlayIndex(static_cast<unsigned>(row));
    };
    ASSERT_EQ(Overlay(ids.song), 0);
    ASSERT_EQ(Overlay(ids.photo), 1);

    models.notes->SetCurrentIS(ids.song);
    CVQISNotePtr note;
    ASSERT_TRUE(models.notes->AddNote(note));
    models.executor->RunPending();
    EXPECT_EQ(Overlay(ids.song), 1);
    EXPECT_EQ(Overlay(ids.photo), 1);

    ASSERT_TRUE(models.notes->DeleteNote(note));
    models.executor->RunPending();
    EXPECT_EQ(Overlay(ids.song), 0);
    EXPECT_EQ(Overlay(ids.photo), 1);
    EXPECT_EQ(Shown(), ids.media);
}

// A name being typed stays the user's while the rows are read again or reordered under it (a
// row added or deleted, another item renamed elsewhere, a sort): the editor stays open on its
// item's row with the text and cursor as they were, and Return then renames that item. When
// the item itself is deleted meanwhile (by another window, an update of its medium), the name
// does not vanish without a word: the rename is refused once, in the catalogue's own words.
// In every mode of the list.
TEST_F(CatListViewTest, ANameBeingTypedOutlivesReloadsAndIsRefusedInTheCataloguesWordsWhenItsItemGoes)
{
    VQAppCore::CVQEngEventsProc events(models.executor);
    std::vector<std::wstring> shown;
    // The thumbnails' walk shows its progress in a window context.
    auto contexts = std::make_shared<CVQUICntxFactoryWndImpl>(nullptr);
    contexts->SetQuestionTable(GetUIQuestionTable());
    GetUICntxFactoryHolder().SetFactory(contexts);
    struct SRestore {
        HandlerFailureDisplay failures;
        ~SRestore()
        {
            SetHandlerFailureDisplay(std::move(failures));
            GetUICntxFactoryHolder().SetFactory(nullptr);
        }
    } restore{SetHandlerFailureDisplay([&shown](const std::wstring& text) { shown.push_back(text); })};
    parent.show();
    const auto* thumbs = dynamic_cast<const CVQISListCtrlWrapperThumbs*>(view->GetDisplays().thumbs);
    ASSERT_NE(thumbs, nullptr);
    const auto settled = [&] {
        models.executor->RunPending();
        QApplication::processEvents();
        return qbtest::PumpUntil([thumbs] { return !thumbs->IsWorkerRunning() && !thumbs->IsReloadPending(); });
    };
    const auto openEditor = [&]() -> QLineEdit* {
        QLineEdit* editor = nullptr;
        for (QLineEdit* edit : view->GetCurrentDisplay()->findChildren<QLineEdit*>())
            editor = edit->isVisible() ? edit : editor;
        return editor;
    };
    const auto nameOf = [&](const SISKey& key) {
        CVQISPtr item;
        EXPECT_EQ(Catalog()->GetISModule()->GetIS(static_cast<ULONGLONG>(key.id), item), S_OK);
        return item ? GetISDisplayName(item) : std::wstring();
    };
    const auto deleteItem = [&](const SISKey& key) {
        ASSERT_EQ(Catalog()->GetISModule()->DeleteIS({static_cast<ULONGLONG>(key.id)}), S_OK);
    };

    for (UINT mode : {kViewModeDetails, kViewModeList, kViewModeThumbnails, kViewModeReport}) {
        SCOPED_TRACE(mode);
        SISKeyArray files;
        const SISKey folder = BuildFolderOfFiles(*this, 5, &files);
        ShowFolder(folder);
        view->SetViewMode(mode);
        ASSERT_TRUE(settled());
        const SISKey typedFor = files[2];
        ASSERT_TRUE(view->SelectItem(typedFor, true));
        ASSERT_TRUE(view->EditItemLabel(Load(typedFor))) << "the rename did not start";
        ASSERT_NE(openEditor(), nullptr);
        openEditor()->setText(QStringLiteral("typed name"));
        openEditor()->setCursorPosition(5);
        shown.clear();

        const struct {
            const char* label;
            std::function<void()> meanwhile;
        } steps[] = {
            {"a row added",
             [&] {
                 CVQMVCMsgISAddedImpl added(SISKeyArray{files[4]});
                 models.view->Notify(0, &added);
             }},
            {"another row deleted", [&] { deleteItem(files[0]); }},
            {"another item renamed elsewhere", [&] { SetISAlias(Load(files[1]), L"a first name"); }},
            {"the rows sorted by size", [&] { view->OnSortChanged(3, true); }},
        };
        for (const auto& step : steps) {
            SCOPED_TRACE(step.label);
            step.meanwhile();
            ASSERT_TRUE(settled());
            SISKey key;
            std::wstring text;
            ASSERT_TRUE(view->GetCurrentDisplay()->GetItemBeingRenamed(key, text)) << "the editor closed";
            EXPECT_EQ(key, typedFor);
            EXPECT_EQ(text, L"typed name");
            ASSERT_NE(openEditor(), nullptr);
            EXPECT_EQ(openEditor()->cursorPosition(), 5);
            EXPECT_TRUE(view->GetFocusedIS(key));
            EXPECT_EQ(key, typedFor);
            EXPECT_EQ(nameOf(typedFor), FileOfFolderName(3)) << "the name was applied unasked";
        }
        EXPECT_EQ(view->GetRowCount(), 4u);
        EXPECT_TRUE(shown.empty());
        QTest::keyClick(openEditor(), Qt::Key_Return);
        qbtest::PumpEvents(10);
        ASSERT_TRUE(settled());
        EXPECT_EQ(nameOf(typedFor), L"typed name");
        EXPECT_EQ(nameOf(files[3]), FileOfFolderName(4));

        // The item goes while its new name is typed.
        const SISKey goes = files[3];
        ASSERT_TRUE(view->SelectItem(goes, true));
        ASSERT_TRUE(view->EditItemLabel(Load(goes))) << "the rename did not start";
        ASSERT_NE(openEditor(), nullptr);
        openEditor()->setText(QStringLiteral("renamed"));
        deleteItem(goes);
        ASSERT_TRUE(settled());
        EXPECT_EQ(shown, std::vector<std::wstring>{L"Item " + std::to_wstring(goes.id) + L" was deleted from the catalogue."});
        EXPECT_EQ(openEditor(), nullptr);
        EXPECT_EQ(view->GetRowCount(), 3u);
        EXPECT_EQ(Shown(), folder);
    }
}

} // namespace
