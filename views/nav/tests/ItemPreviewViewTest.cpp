// The preview view made by its factory over the application's preview model and a real
// catalogue with stored previews: which display each item gets, the source combo, the image
// display's zoom and fit, the original-file switch and the player kept behind its interface.

#include "views/nav/views/CAppViewFactoryDetailImpl.h"
#include "views/nav/views/CAppViewItemPreviewImpl.h"
#include "views/nav/views/CDetailToolBar.h"
#include "views/nav/views/CItemPreviewDlg.h"

#include "app/core/VQISRefHelpers.h"
#include "app/models/CVQAppModelCatalogImpl.h"
#include "app/models/CVQAppModelISViewImpl.h"
#include "app/models/VQAppModels.h"
#include "app/navigation/CISViewNavigationContext.h"
#include "app/shell/themes/CAppThemeInfoBase.h"
#include "catalog/catalog/CVQCatalog.h"
#include "catalog/module/CatalogGuids.h"
#include "catalog/previews/CCatModuleI.h"
#include "core/archive/VQArchive.h"
#include "core/files/CVQFileMemImpl.h"
#include "database/archives/CRKGetPasswordNoUIImpl.h"
#include "model/coreobjects/CoreObjectPools.h"
#include "model/helpers/ISAttrHelpers.h"
#include "model/item/CVQISImplEx.h"
#include "model/origins/CVQInfOriginFSImpl.h"
#include "catalog/vfolders/UserItems.h"
#include "platform/ui/widgets/WidgetIds.h"
#include "services/settings/CVQAppSettings.h"
#include "services/startup/ServicesStartup.h"
#include "testsupport/ScopedTempDir.h"
#include "testsupport/model/AttrGroupTestProviders.h"
#include "testsupport/model/CVolumeServiceTestDouble.h"
#include "testsupport/scan/TestMediaWriter.h"
#include "testsupport/ui/WidgetShots.h"
#include "testsupport/uifw/CGuiExecutorManualImpl.h"
#include "uifw/widgets/markup/CStaticMarkupCtrl.h"
#include "uifw/widgets/host/CWidgetHostWnd.h"
#include "views/nav/previews/CItemPreviewDisplayImageImpl.h"
#include "views/nav/previews/CItemPreviewDisplayNotAvailImpl.h"
#include "views/nav/previews/CItemPreviewDisplayPlainTextImpl.h"
#include "views/nav/previews/CItemPreviewDisplayWMPImpl.h"
#include "views/nav/previews/CPreviewImageViewer.h"

#include <QAction>
#include <QBuffer>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QSlider>
#include <QToolBar>
#include <QToolButton>
#include <QPainter>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

using namespace QBUI;

namespace {

// A player that only records what it was asked, its state following the calls.
class CMediaPlayerStub : public CMediaPlayerI {
public:
    // The window is a child of the parent passed in, so Qt deletes it together with that parent
    // and the stub never does.
    explicit CMediaPlayerStub(QWidget* parent) : m_window(new QWidget(parent)) {}
    QWidget* GetWindow() const override { return m_window; }
    // Opening rewinds to 0 and gives every source the same length of 83000 ms, which the time
    // label reads as 1:23. Neither the state nor the change handler is touched, so the display has
    // to ask for the duration after opening.
    bool SetSource(const QUrl& url) override
    {
        sources.push_back(url);
        position = 0;
        duration = 83000;
        return true;
    }
    void Play() override { Set(EState::kPlaying); }
    void Pause() override { Set(EState::kPaused); }
    // Calls are counted apart from the state: the state is kStopped from the start, so it alone
    // could not show that the display stopped the clip after opening it.
    void Stop() override
    {
        ++stops;
        Set(EState::kStopped);
    }
    EState GetState() const override { return state; }
    qint64 GetDuration() const override { return duration; }
    qint64 GetPosition() const override { return position; }
    // A seek stores the position without calling the change handler, so a test reads back just
    // what the display asked for.
    void SetPosition(qint64 milliseconds) override { position = milliseconds; }
    int GetVolume() const override { return volume; }
    void SetVolume(int value) override { volume = value; }
    QString GetErrorText() const override { return error; }
    void SetFullScreen(bool on) override { fullScreen = on; }
    void SetChangeHandler(std::function<void()> handler) override { changed = std::move(handler); }

    // What the toolkit's player would report, told to the display.
    void Report(qint64 at, const QString& problem = {})
    {
        // Both fields are set before the handler runs, because the handler carries no arguments
        // and has to read the new values through the getters. Leaving out the problem clears an
        // earlier error.
        position = at;
        error = problem;
        if (changed)
            changed();
    }

    std::vector<QUrl> sources;
    int stops = 0;
    bool fullScreen = false;
    EState state = EState::kStopped;
    qint64 duration = 0;
    qint64 position = 0;
    int volume = 100;
    QString error;
    std::function<void()> changed;

private:
    // The state changes first and the handler follows, so a display that asks GetState inside the
    // handler sees the new state. The handler is called even when the state stays the same, and is
    // skipped while none is set.
    void Set(EState to)
    {
        state = to;
        if (changed)
            changed();
    }

    QWidget* m_window;
};

// Makes a picture of the exact size asked for, since the tests tell pictures apart by their size.
// The inner rectangle takes half of each side, starting a quarter in: for 40 by 30 it is 20 by 15
// at (10, 7). The bytes are PNG also where a test stores them under kPreviewJpeg.
std::string PngOf(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(40, 120, 200));
    QPainter painter(&image);
    painter.fillRect(QRect(width / 4, height / 4, width / 2, height / 2), QColor(250, 200, 40));
    // Painting ends before the image is encoded, so that no painter is still active on it when it
    // is read.
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toStdString();
}

// Wraps the bytes in a memory file, the form in which SetPreviews takes a stored preview. The type
// is recorded as given and is not checked against the bytes.
VQISPreview::CISPreviewDataPtr Preview(DWORD type, const std::string& bytes)
{
    auto file = std::make_shared<CVQFileMemImpl>();
    file->Write(bytes.data(), static_cast<DWORD>(bytes.size()));
    return std::make_shared<VQISPreview::CISPreviewDataFileImpl>(type, file);
}

// Each test gets its own catalogue in a temporary directory, its own models registered for the
// application, and a view made by the factory inside a real pane. A test drives it through Select
// or ChooseSource, which change the model or the combo and then signal it, and reads the outcome
// through Shown, SourceEntries and DisplayButtons.
class ItemPreviewViewTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The static keeps the services to one start per process, even if the suite is set up
        // again, as when the tests are repeated.
        static const bool started = InitServiceObjects(std::make_shared<CRKGetPasswordNoUIImpl>());
        ASSERT_TRUE(started);
    }

    void SetUp() override
    {
        // The models are registered before the view is made: the environment given to the factory
        // below carries the navigation and the theme but no preview model.
        SetAppModels({catalog, isView, preview});
        ASSERT_EQ(catalog->CreateCatalog(dir.WPath("preview.vqdb")), S_OK);
        CVQISPtr root;
        ASSERT_EQ(catalog->GetCatalog()->GetISModule()->GetRootIS(CVQCatalog::kRootKindDiscs, root), S_OK);
        CVQCatModulePtr module;
        ASSERT_TRUE(catalog->GetCatalog()->GetModule(GUID_CM_ISPreview, &module));
        previews = VQQueryInterface<VQISPreview::CCatModuleI>(module, IID_VQISPreviewCatModuleI);
        ASSERT_NE(previews, nullptr);
        // The text begins with a UTF-8 byte order mark and has a CR LF line end, so the text
        // display has to deal with both. The literal is split in two because a hex escape takes
        // every hex digit after it, and the F of "First" would otherwise become part of the last
        // one.
        const std::string text = "\xEF\xBB\xBF" "First line\r\nSecond line";
        // The two "both" items hold equal previews, so a test can move to another item with the
        // same choice of displays. "large" is bigger than the pane and needs fitting, and "none"
        // has nothing stored.
        const std::map<std::wstring, VQISPreview::CISPreviewDataVector> items = {
            {L"both", {Preview(VQISPreview::kPreviewJpeg, PngOf(40, 30)), Preview(VQISPreview::kPreviewText, text)}},
            {L"both again", {Preview(VQISPreview::kPreviewJpeg, PngOf(40, 30)), Preview(VQISPreview::kPreviewText, text)}},
            {L"text", {Preview(VQISPreview::kPreviewText, text)}},
            {L"large", {Preview(VQISPreview::kPreviewJpeg, PngOf(2400, 1200))}},
            {L"none", {}},
        };
        for (const auto& [name, stored] : items) {
            CVQISPtr item;
            ASSERT_EQ(AddVirtualFolder(name, root, &item), S_OK);
            // The key is written into the map through the reference, under the name that Select
            // later looks up.
            ASSERT_EQ(GetISRef(*item, keys[name]), 1);
            // An item without previews is left untouched, not given an empty list, so "none" is an
            // item for which nothing was ever stored.
            if (!stored.empty()) {
                ASSERT_EQ(previews->SetPreviews(item->GetID(), stored, true), S_OK);
            }
        }

        auto* layout = new QVBoxLayout(&pane);
        // Without margins the dialog gets the whole 420 by 320 pane, which bounds the viewport
        // that the fitted zoom is worked out from.
        layout->setContentsMargins(0, 0, 0, 0);
        pane.resize(420, 320);
        // The theme is handed over as a pointer to the fixture's own member, so the fixture has to
        // outlive the view; TearDown releases the view first.
        CAppViewFactoryDetailImpl<CAppViewItemPreviewImpl> factory([this] {
            SDetailViewEnv env;
            env.navigation = navigation;
            env.theme = [this] { return &theme; };
            return env;
        });
        RKUIMFC::CAppViewPtr made;
        factory.CreateView(&paneHost, 917, made, window);
        // The factory hands out the general view type. The cast both proves that it made the
        // expected class and gives the tests access to the dialog and the displays.
        view = std::dynamic_pointer_cast<CAppViewItemPreviewImpl>(made);
        ASSERT_NE(view, nullptr);
        // Set before OnCreated and before any item is selected, so the view has the stub's maker
        // by the time it needs a player. The playback flag is read when the maker is called, not
        // here, so a test may still clear it after SetUp.
        view->SetMediaPlayerMaker([this](QWidget* parent) -> std::unique_ptr<CMediaPlayerI> {
            if (!playback)
                return nullptr; // as the toolkit's maker where nothing can play
            auto player = std::make_unique<CMediaPlayerStub>(parent);
            // Ownership goes to the caller with the returned pointer, and player_ merely watches
            // the player made last. It must not be used once the view is gone.
            player_ = player.get();
            return player;
        });
        view->OnCreated();
        layout->addWidget(Dialog());
        pane.show();
        // The pending events are handled before the catalogue is handed over, so the layout has
        // given the dialog its real size by then.
        qbtest::PumpEvents();
        ASSERT_EQ(view->Initialise(catalog->GetCatalog()), S_OK);
    }

    void TearDown() override
    {
        // The view goes first, then its window, and only then are the catalogue and the models
        // shut down, so nothing that uses them is still alive at that point.
        view.reset();
        window.reset();
        catalog->OnAppExit();
        ClearAppModels();
    }

    CItemPreviewDlg* Dialog() const { return view->GetDialog(); }
    void Select(const wchar_t* name)
    {
        // The selection is in the model before the event is fired, because the event is empty and
        // a listener has to read the model. Looking the key up with at() throws on a mistyped
        // name, where the index operator would quietly select an empty key.
        isView->SetSelection(keys.at(name), {keys.at(name)}, 0);
        CVQEvent<VQAppCore::CEvtISViewSelChanged>::Fire({});
        qbtest::PumpEvents();
    }
    void SelectNothing()
    {
        isView->SetSelection({}, {}, 0);
        CVQEvent<VQAppCore::CEvtISViewSelChanged>::Fire({});
        qbtest::PumpEvents();
    }
    // Gives 0 when no display is shown at all. The not-available page is a display too and reports
    // its own id.
    ULONGLONG Shown() const { return view->GetShownDisplay() ? view->GetShownDisplay()->GetPreviewID() : 0; }
    std::vector<std::string> SourceEntries() const
    {
        std::vector<std::string> entries;
        for (int i = 0; i < Dialog()->SourceCombo().count(); ++i)
            entries.push_back(Dialog()->SourceCombo().itemText(i).toStdString());
        return entries;
    }
    void ChooseSource(int index)
    {
        // Setting the index from code does not raise activated, which Qt keeps for a choice made
        // by the user, so it is emitted by hand. It goes out even if the index stays the same,
        // which lets a test choose the shown display a second time.
        Dialog()->SourceCombo().setCurrentIndex(index);
        emit Dialog()->SourceCombo().activated(index);
    }
    // The ids of the toolbar's buttons after the view's own (0 a separator).
    std::vector<int> DisplayButtons() const
    {
        std::vector<int> ids;
        const QList<QAction*> actions = Dialog()->ToolBar().actions();
        // The view's own part of the toolbar is seven actions long, separators included; the first
        // test checks it entry by entry. What follows belongs to the shown display. A change to
        // the view's own buttons has to change this number too.
        for (qsizetype i = 7; i < actions.size(); ++i)
            ids.push_back(actions[i]->isSeparator() ? 0 : QBUI::WidgetId(Dialog()->ToolBar().widgetForAction(actions[i])));
        return ids;
    }
    // A file below a disc entry whose medium is the volume of that root (label, serial): found
    // while the volume service has that drive with the file in the disc's folder on it (the
    // disc entry's name is its path part). The key is kept by name.
    void AddOnDisc(const std::wstring& disc, const std::wstring& root, DWORD serial, const std::wstring& name,
                   const wchar_t* driver)
    {
        CVQISPtr discItem;
        ASSERT_EQ(AddVirtualFolder(disc, Root(), &discItem), S_OK);
        CVQISImplExPtr discImpl;
        ASSERT_TRUE(AsISImplEx(discItem, discImpl));
        // The disc item carries the origin record: the serial and the root by which its volume is
        // found, and the disc name as the folder on it. With the root of the media directory, disc
        // MOVIES and file clip.avi, the file meant is MOVIES/clip.avi below that directory.
        discImpl->SetAccCode(L"AccFS");
        std::vector<BYTE> buffer;
        std::size_t size = 0;
        SaveBufSerializable(CVQInfOriginFSImpl(serial, CVQVolumeServiceI::kDriveFixed, root, disc), buffer, size);
        // The buffer may be longer than what was written, so it is cut to the reported size before
        // it becomes the attribute.
        buffer.resize(size);
        ASSERT_TRUE(discImpl->PutAttribute(attrtest::MakeBlob(L"SDAInfOr", buffer)));

        const auto module = catalog->GetCatalog()->GetISModule();
        CVQISPtr file;
        ASSERT_EQ(module->CreateIS(file), S_OK);
        CVQISImplExPtr fileImpl;
        ASSERT_TRUE(AsISImplEx(file, fileImpl));
        // The file gets its driver, access code and names before it is attached, so it is complete
        // when it enters the tree below the disc.
        ASSERT_TRUE(SUCCEEDED(AttachISPD(*fileImpl, GetISPDPool().GetByName(driver))));
        fileImpl->SetAccCode(L"AccFS");
        PutISStringAttr(*fileImpl, L"SDAAls", name);
        PutISStringAttr(*fileImpl, L"SDARPart", name);
        ASSERT_EQ(module->AttachIS(discItem, file), S_OK);
        ASSERT_EQ(GetISRef(*file, keys[name]), 1);
    }
    CVQISPtr Root() const
    {
        CVQISPtr root;
        // EXPECT is used here because the ASSERT macros return without a value and do not compile
        // in a function that returns one.
        EXPECT_EQ(catalog->GetCatalog()->GetISModule()->GetRootIS(CVQCatalog::kRootKindDiscs, root), S_OK);
        return root;
    }
    CItemPreviewDisplayImageImpl& ImageDisplay() const
    {
        // The cast is unchecked, so the id and the class must belong together; the same holds for
        // the two accessors below.
        return static_cast<CItemPreviewDisplayImageImpl&>(*view->FindDisplay(kPreviewImage));
    }
    CItemPreviewDisplayWMPImpl& PlayerDisplay() const
    {
        return static_cast<CItemPreviewDisplayWMPImpl&>(*view->FindDisplay(kPreviewMediaPlayer));
    }
    CItemPreviewDisplayNotAvailImpl& NotAvailableDisplay() const
    {
        return static_cast<CItemPreviewDisplayNotAvailImpl&>(*view->FindDisplay(kPreviewNotAvailable));
    }
    // The texts of the not-available page's labels, joined (those of its last text only).
    std::string NotAvailableText() const
    {
        // Widgets released with deleteLater stay children of the page until their deferred delete
        // is delivered, and ordinary event processing may leave it pending. Delivering it here
        // keeps the labels of an earlier text out of the search.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        std::string text;
        for (QLabel* label : NotAvailableDisplay().Markup()->findChildren<QLabel*>())
            text += label->text().toStdString() + "\n";
        return text;
    }

    // Members are built from top to bottom and destroyed in reverse, so the directory outlasts the
    // catalogue stored in it.
    ScopedTempDir dir;
    std::shared_ptr<CVQAppModelCatalogImpl> catalog =
        std::make_shared<CVQAppModelCatalogImpl>(std::make_shared<CVQAppSettings>());
    std::shared_ptr<CVQAppModelISViewImpl> isView =
        std::make_shared<CVQAppModelISViewImpl>(std::make_shared<CGuiExecutorManualImpl>());
    std::shared_ptr<CVQAppModelItemPreviewImpl> preview = std::make_shared<CVQAppModelItemPreviewImpl>();
    // Takes isView, so it has to be declared after it; in the same way paneHost has to follow
    // pane.
    std::shared_ptr<CISViewNavigationContext> navigation = std::make_shared<CISViewNavigationContext>(isView);
    std::shared_ptr<VQISPreview::CCatModuleI> previews;
    std::map<std::wstring, SISKey> keys;
    CAppThemeInfoBase theme;
    QWidget pane;
    QBUI::CWidgetHostWnd paneHost{&pane, false};
    std::shared_ptr<CHostWndI> window;
    std::shared_ptr<CAppViewItemPreviewImpl> view;
    // Null until the maker is first asked for a player, which the tests use to prove that none was
    // made.
    CMediaPlayerStub* player_ = nullptr;
    bool playback = true; // whether the maker makes a player
};

} // namespace

TEST_F(ItemPreviewViewTest, WithoutAnItemOnlyTheDisabledNotAvailableEntryShows)
{
    for (const GUID& iid : {IID_CAppViewI, CVQAppViewI::GetIID(), CLSID_AppViewItemPreview}) {
        std::shared_ptr<void> out;
        EXPECT_TRUE(view->QueryInterface(iid, out));
    }
    EXPECT_EQ(view->GetTitle(), L"Preview");
    // The whole toolbar is compared here, with 0 for a separator. These seven entries are the ones
    // that DisplayButtons skips.
    std::vector<int> ids;
    for (QAction* action : Dialog()->ToolBar().actions())
        ids.push_back(action->isSeparator() ? 0 : QBUI::WidgetId(Dialog()->ToolBar().widgetForAction(action)));
    EXPECT_EQ(ids, (std::vector<int>{920, 921, 248, 0, 250, 249, 0}));
    EXPECT_EQ(QBUI::FindWidgetById(Dialog(), 250)->width(), 120);

    // The page says why only when there is an item to say it of.
    struct Case {
        const char* what;
        std::function<void()> act;
        // Null means that the page must not give the missing preview as a reason. The cases run in
        // order on one view, and the last goes through "both" first so that the page has to come
        // back after a picture.
        const char* reason;
    } const cases[] = {
        {"nothing selected yet", [] {}, nullptr},
        {"an item without previews", [this] { Select(L"none"); }, "No preview was made for this item."},
        {"the selection emptied", [this] { Select(L"both"), SelectNothing(); }, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.act();
        EXPECT_EQ(Shown(), kPreviewNotAvailable);
        EXPECT_EQ(SourceEntries(), std::vector<std::string>{"Not available"});
        EXPECT_FALSE(Dialog()->SourceCombo().isEnabled());
        EXPECT_TRUE(DisplayButtons().empty());
        const std::string text = NotAvailableText();
        EXPECT_NE(text.find("No preview is available."), std::string::npos) << text;
        // This wording belongs to files whose medium is absent, which is the case for none of the
        // items here.
        EXPECT_EQ(text.find("cannot be reached"), std::string::npos) << text;
        if (c.reason) {
            EXPECT_NE(text.find(c.reason), std::string::npos) << text;
            qbtest::SaveScreenshot(&pane, "preview_not_available");
        } else {
            EXPECT_EQ(text.find("No preview was made"), std::string::npos) << text;
        }
    }
}

// The display chosen last comes first for the next item it applies to; the user's choice in
// the source combo changes no order.
TEST_F(ItemPreviewViewTest, TheDisplayChosenLastIsPreferredForTheNextItem)
{
    // The steps build on each other. "text only" makes text the display chosen last, so "both
    // again" opens on text although Image is listed first. Picking Image by hand shows it for that
    // item only: "both" opens on text again in the last step.
    struct Step {
        const char* what;
        std::function<void()> act;
        ULONGLONG shown;
        std::vector<std::string> entries;
    } const steps[] = {
        {"both", [this] { Select(L"both"); }, kPreviewImage, {"Image", "Text"}},
        {"text only", [this] { Select(L"text"); }, kPreviewPlainText, {"Text"}},
        {"both again", [this] { Select(L"both again"); }, kPreviewPlainText, {"Image", "Text"}},
        {"image chosen by the user", [this] { ChooseSource(0); }, kPreviewImage, {"Image", "Text"}},
        {"both once more", [this] { Select(L"both"); }, kPreviewPlainText, {"Image", "Text"}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        EXPECT_EQ(Shown(), step.shown);
        EXPECT_EQ(SourceEntries(), step.entries);
        // Each combo entry carries its display's id as data, so the selected entry can be checked
        // against the display really shown, not just by its label.
        EXPECT_EQ(Dialog()->SourceCombo().currentData().toULongLong(), step.shown);
        EXPECT_TRUE(Dialog()->SourceCombo().isEnabled());
    }
    auto& text = static_cast<CItemPreviewDisplayPlainTextImpl&>(*view->FindDisplay(kPreviewPlainText));
    // The byte order mark is gone, and the CR LF reads as a single line feed.
    EXPECT_EQ(text.Edit().toPlainText(), "First line\nSecond line");
    qbtest::SaveScreenshot(&pane, "preview_text");

    // The shown display chosen again is loaded again, its buttons left as they are.
    text.Edit().setPlainText("scribbled");
    // The actions are compared by pointer, so buttons that were removed and made anew would fail
    // the test even if they looked the same.
    const QList<QAction*> before = Dialog()->ToolBar().actions();
    ChooseSource(1);
    EXPECT_EQ(text.Edit().toPlainText(), "First line\nSecond line");
    EXPECT_EQ(Dialog()->ToolBar().actions(), before);
}

TEST_F(ItemPreviewViewTest, TheImageDisplayZoomsAndFits)
{
    Select(L"both");
    ASSERT_EQ(Shown(), kPreviewImage);
    EXPECT_EQ(DisplayButtons(), (std::vector<int>{241, 242, 243, 0, 244, 245, 246, 247}));
    // The reference is kept across the change to "large" below, which holds because the display
    // uses one viewer for all its pictures.
    CPreviewImageViewer& viewer = ImageDisplay().Viewer();
    EXPECT_EQ(viewer.ImageSize(), QSize(40, 30));
    EXPECT_EQ(viewer.GetZoom(), 100) << "a small picture at its size";

    // Command 244 zooms in, 245 zooms out and 246 returns to 100. Steps are 10 up to 100 and 100
    // above it, so 100 goes down to 90 but up to 200. A value between steps goes to the nearest
    // step in that direction, 150 down to 100. The zoom stays within 10 and 1000.
    struct Case {
        int from;
        UINT command;
        int to;
    } const cases[] = {
        {150, 245, 100}, {100, 245, 90}, {300, 245, 200}, {90, 244, 100}, {100, 244, 200},
        {10, 245, 10},   {1000, 244, 1000}, {250, 246, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " " + std::to_string(c.command));
        viewer.SetZoom(c.from);
        view->OnCommand(c.command);
        EXPECT_EQ(viewer.GetZoom(), c.to);
    }

    Select(L"large");
    EXPECT_EQ(viewer.ImageSize(), QSize(2400, 1200));
    const int fitted = viewer.GetZoom();
    EXPECT_LT(fitted, 100) << "a picture larger than the window is fitted";
    // The width is the tighter side. In a viewport of at most 420 pixels, 17 percent gives 408 and
    // 18 percent would give 432, while the height at 17 percent is just 204.
    EXPECT_LE(2400 * fitted / 100, viewer.viewport()->width());
    EXPECT_LE(1200 * fitted / 100, viewer.viewport()->height());
    // The zoom is moved off the fitted value first, so that command 247 has to work it out again.
    viewer.SetZoom(100);
    view->OnCommand(247);
    EXPECT_EQ(viewer.GetZoom(), fitted);
    qbtest::SaveScreenshot(&pane, "preview_image_fitted");
}

// An item whose original file cannot be read keeps showing its stored preview.
TEST_F(ItemPreviewViewTest, AnUnreadableOriginalLeavesTheStoredPreviewShown)
{
    // This item is a virtual folder without a file behind it, so there is no original to read.
    Select(L"both");
    ASSERT_EQ(Shown(), kPreviewImage);
    std::vector<bool> answers;
    ImageDisplay().SetSourceShownHandler([&](bool shown) { answers.push_back(shown); });
    view->OnCommand(243);
    // The switch and the answer are separate things: the switch stays on because the user asked
    // for the original, while the handler is told false because the stored preview is still what
    // shows. No events are pumped in between, so this answer comes within the command itself.
    EXPECT_TRUE(ImageDisplay().IsSourceFileShown());
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_EQ(ImageDisplay().Viewer().ImageSize(), QSize(40, 30));
    CCmdUI state(243);
    view->OnUpdateCommand(state);
    EXPECT_TRUE(state.IsEnabled());
    EXPECT_TRUE(state.IsChecked());
}

TEST_F(ItemPreviewViewTest, ThePlayerIsNotMadeForItemsItDoesNotApplyTo)
{
    for (const wchar_t* name : {L"both", L"text", L"none"}) {
        Select(name);
        // The ids are checked as well as the player, since a display could apply to an item
        // without having made its player yet.
        EXPECT_EQ(std::count(view->GetApplicableIds().begin(), view->GetApplicableIds().end(), kPreviewMediaPlayer), 0);
    }
    EXPECT_EQ(player_, nullptr);
}

// A video is opened (stopped) in the player only while its medium is present: on a disc that
// is not in a drive, or once its drive is gone, the player does not apply.
TEST_F(ItemPreviewViewTest, AVideoGoesToThePlayerOnlyFromAPresentMedium)
{
    ScopedTempDir media;
    const std::filesystem::path clip = media.Write("MOVIES/clip.avi", "not much of a video");
    CVolumeServiceTestDouble volumes;
    // The serial ties the catalogued disc to the drive: MOVIES has the same one here and in its
    // origin record, while no drive has the serial of LOST.
    volumes.SetDrive({media.WPath(), L"MOVIES", 0x2468ACE0});
    AddOnDisc(L"MOVIES", media.WPath() + L"/", 0x2468ACE0, L"clip.avi", CItemPreviewDisplayWMPImpl::kVideoDriver);
    AddOnDisc(L"LOST", L"/media/user/LOST/", 0x13572468, L"gone.avi", CItemPreviewDisplayWMPImpl::kVideoDriver);

    Select(L"gone.avi");
    // The not-available page is not counted among the applicable displays; it is what shows when
    // that list is empty.
    EXPECT_TRUE(view->GetApplicableIds().empty());
    EXPECT_EQ(Shown(), kPreviewNotAvailable);
    EXPECT_EQ(player_, nullptr) << "no player for a medium that is not there";
    EXPECT_NE(NotAvailableText().find("its file cannot be reached now"), std::string::npos) << NotAvailableText();

    Select(L"clip.avi");
    EXPECT_EQ(view->GetApplicableIds(), std::vector<ULONGLONG>{kPreviewMediaPlayer});
    ASSERT_EQ(Shown(), kPreviewMediaPlayer);
    EXPECT_EQ(SourceEntries(), std::vector<std::string>{"Media player"});
    EXPECT_TRUE(DisplayButtons().empty());
    ASSERT_NE(player_, nullptr);
    // Exactly one source proves that the clip was opened once, with the path put together from the
    // drive's root, the disc's folder and the file name.
    EXPECT_EQ(player_->sources, std::vector<QUrl>{QUrl::fromLocalFile(QString::fromStdString(clip.string()))});
    EXPECT_EQ(player_->stops, 1) << "opened, not played";
    EXPECT_FALSE(PlayerDisplay().IsPlaybackUnavailable());
    view->OnCommand(CItemPreviewDisplayWMPImpl::kCmdFullScreen);
    EXPECT_TRUE(player_->fullScreen);

    volumes.RemoveDrive(media.WPath());
    // Another item is selected in between so that choosing the clip again is a real change, for
    // which the view has to look for the medium anew.
    Select(L"gone.avi");
    Select(L"clip.avi");
    EXPECT_TRUE(view->GetApplicableIds().empty()) << "the drive is gone";
    EXPECT_EQ(Shown(), kPreviewNotAvailable);
    // Still the one source from the first visit: the clip was not opened again after its drive
    // went away.
    EXPECT_EQ(player_->sources.size(), 1u);
}

// The player's controls: play and pause, the seek bar with the time, the volume, full screen,
// and the player's own error under the video. A video hidden for another item is paused.
TEST_F(ItemPreviewViewTest, ThePlayersControlsPlaySeekAndSetTheVolume)
{
    ScopedTempDir media;
    media.Write("MOVIES/clip.avi", "stands for a video");
    CVolumeServiceTestDouble volumes;
    volumes.SetDrive({media.WPath(), L"MOVIES", 0x2468ACE0});
    AddOnDisc(L"MOVIES", media.WPath() + L"/", 0x2468ACE0, L"clip.avi", CItemPreviewDisplayWMPImpl::kVideoDriver);
    Select(L"clip.avi");
    ASSERT_EQ(Shown(), kPreviewMediaPlayer);
    ASSERT_NE(player_, nullptr);
    CItemPreviewDisplayWMPImpl& display = PlayerDisplay();
    EXPECT_EQ(display.PlayButton().toolTip(), "Play");
    // The stub's 83000 ms are 1 minute and 23 seconds.
    EXPECT_EQ(display.TimeLabel().text(), "0:00 / 1:23");

    display.PlayButton().click();
    EXPECT_EQ(player_->state, CMediaPlayerI::EState::kPlaying);
    EXPECT_EQ(display.PlayButton().toolTip(), "Pause");
    player_->Report(30500);
    // The time is cut to whole seconds, not rounded: 30500 ms reads 0:30. The seek bar works in
    // milliseconds and keeps the exact value.
    EXPECT_EQ(display.TimeLabel().text(), "0:30 / 1:23");
    EXPECT_EQ(display.SeekBar().maximum(), 83000);
    EXPECT_EQ(display.SeekBar().value(), 30500);
    display.SeekBar().setValue(60000); // as the user drags it
    EXPECT_EQ(player_->position, 60000);
    display.VolumeBar().setValue(40);
    EXPECT_EQ(player_->volume, 40);
    auto* fullScreen = qobject_cast<QToolButton*>(QBUI::FindWidgetById(&display.Controls(), 251));
    ASSERT_NE(fullScreen, nullptr);
    fullScreen->click();
    EXPECT_TRUE(player_->fullScreen);
    // isVisibleTo asks whether the label would show within the display's window, so the answer
    // does not depend on what lies above that window.
    EXPECT_FALSE(display.StatusLabel().isVisibleTo(display.GetWindow()));
    qbtest::SaveScreenshot(&pane, "preview_player_controls");

    display.PlayButton().click();
    EXPECT_EQ(player_->state, CMediaPlayerI::EState::kPaused);
    EXPECT_EQ(display.PlayButton().toolTip(), "Play");
    // Only the position and the error change here while the state stays paused, so the status line
    // has to follow the error text and not the state.
    player_->Report(0, "No decoder for the stream");
    EXPECT_TRUE(display.StatusLabel().isVisibleTo(display.GetWindow()));
    EXPECT_EQ(display.StatusLabel().text(), "The video cannot be played: No decoder for the stream");

    // Pressed again from the paused state, so that there is playback for the change of item to
    // interrupt. The expected state is kPaused, not kStopped.
    display.PlayButton().click();
    Select(L"both");
    EXPECT_EQ(Shown(), kPreviewImage);
    EXPECT_EQ(player_->state, CMediaPlayerI::EState::kPaused) << "nobody sees the video any more";
}

TEST_F(ItemPreviewViewTest, TimesReadAsMinutesAndSecondsThenHours)
{
    // Parts of a second are dropped, so 999 ms still reads 0:00. Hours appear from 3600000 ms on,
    // and the minutes then take two digits. 45296 seconds are 12 hours (43200), 34 minutes (2040)
    // and 56 seconds. A negative time reads as zero.
    const std::pair<qint64, const char*> cases[] = {
        {0, "0:00"}, {999, "0:00"}, {61000, "1:01"}, {3599999, "59:59"}, {3600000, "1:00:00"}, {45296000, "12:34:56"},
        {-5, "0:00"}};
    for (const auto& [milliseconds, text] : cases)
        EXPECT_EQ(CItemPreviewDisplayWMPImpl::FormatTime(milliseconds), text) << milliseconds;
}

// Where no player can be made (no media backend that plays), choosing the player shows the
// line that says so over the frame sheet: nothing crashes.
TEST_F(ItemPreviewViewTest, WithoutPlaybackTheFrameSheetAndALineShow)
{
    // Clearing the flag after SetUp is early enough, because the maker reads it when a player is
    // first wanted.
    playback = false;
    ScopedTempDir media;
    media.Write("MOVIES/clip.avi", "stands for a video");
    CVolumeServiceTestDouble volumes;
    volumes.SetDrive({media.WPath(), L"MOVIES", 0x2468ACE0});
    AddOnDisc(L"MOVIES", media.WPath() + L"/", 0x2468ACE0, L"clip.avi", CItemPreviewDisplayWMPImpl::kVideoDriver);
    // The stored picture serves twice: it makes the Image entry apply to the clip, and the player
    // display shows it as the frame sheet. Its size of 320 by 200 is what identifies it below.
    ASSERT_EQ(previews->SetPreviews(static_cast<ULONGLONG>(keys.at(L"clip.avi").id),
                                    {Preview(VQISPreview::kPreviewJpeg, PngOf(320, 200))}, true),
              S_OK);
    Select(L"clip.avi");
    EXPECT_EQ(SourceEntries(), (std::vector<std::string>{"Image", "Media player"}));
    ChooseSource(1);
    ASSERT_EQ(Shown(), kPreviewMediaPlayer);
    CItemPreviewDisplayWMPImpl& display = PlayerDisplay();
    EXPECT_EQ(display.Player(), nullptr);
    EXPECT_TRUE(display.IsPlaybackUnavailable());
    EXPECT_TRUE(display.NoPlaybackLabel().isVisibleTo(display.GetWindow()));
    EXPECT_EQ(display.NoPlaybackLabel().text(), "This system cannot play videos");
    EXPECT_EQ(display.SheetViewer().ImageSize(), QSize(320, 200));
    EXPECT_FALSE(display.PlayButton().isVisibleTo(display.GetWindow()));
    CCmdUI state(CItemPreviewDisplayWMPImpl::kCmdFullScreen);
    view->OnUpdateCommand(state);
    EXPECT_FALSE(state.IsEnabled());
    // The command is sent although it is disabled, since it must do no harm when there is no
    // player to switch to full screen.
    view->OnCommand(CItemPreviewDisplayWMPImpl::kCmdFullScreen);
    qbtest::SaveScreenshot(&pane, "preview_no_playback");
}

// The toolkit's player over a small video made here starts playing when its button is pressed.
TEST_F(ItemPreviewViewTest, ARealVideoStartsPlayingWhenAsked)
{
#if defined(__SANITIZE_THREAD__)
    // The media stack (GStreamer, its plugins, the sound server's client) runs threads of its
    // own under locks the thread sanitizer does not see; the player's own code is checked by
    // the other tests here, with the playback left out.
    GTEST_SKIP() << "real playback runs uninstrumented media libraries";
#endif
    if (!MediaPlaybackAvailable())
        GTEST_SKIP() << "this system has no media backend that plays videos (the GStreamer plugins of "
                        "scripts/install-deps)";
    ScopedTempDir media;
    std::filesystem::create_directories(media.Path() / "MOVIES");
    // Twenty seconds leave ample room: the checks need half a second of playback, so the clip
    // cannot run out while they are made.
    qbtest::WriteTestMedia(media.Path() / "MOVIES/clip.mp4",
                           {.width = 160, .height = 120, .seconds = 20, .fps = 10, .videoCodec = "libx264"});
    CVolumeServiceTestDouble volumes;
    volumes.SetDrive({media.WPath(), L"MOVIES", 0x2468ACE0});
    AddOnDisc(L"MOVIES", media.WPath() + L"/", 0x2468ACE0, L"clip.mp4", CItemPreviewDisplayWMPImpl::kVideoDriver);
    Select(L"clip.mp4");

    // Not shown: the toolkit's video window drawn offscreen keeps its backing store.
    QWidget page;
    page.resize(420, 320);
    // This display is made directly, not through the view, so the stub's maker does not reach it
    // and it uses the toolkit's player. It shares the preview model with the view, which is how
    // the clip selected above becomes its item.
    CItemPreviewDisplayWMPImpl display(&page, preview);
    QToolBar bar;
    display.Show(bar);
    display.Move(page.rect());
    ASSERT_EQ(display.Load(), S_OK);
    ASSERT_NE(display.Player(), nullptr);
    EXPECT_EQ(display.Player()->GetState(), CMediaPlayerI::EState::kStopped);
    display.PlayButton().click();
    // Waits for the position to move, since a playing state alone would not prove that frames are
    // being decoded. The count limits the wait, so a stuck player fails the checks below instead
    // of hanging the test.
    for (int i = 0; i < 1000 && display.Player()->GetPosition() < 500; ++i)
        qbtest::PumpEvents(10);
    EXPECT_EQ(display.Player()->GetState(), CMediaPlayerI::EState::kPlaying) << display.Player()->GetErrorText().toStdString();
    EXPECT_GE(display.Player()->GetPosition(), 500);
    // The bar's range is the duration in milliseconds; the tolerance allows for an encoded length
    // that is not exactly 20 seconds.
    EXPECT_NEAR(display.SeekBar().maximum(), 20000, 200);
    EXPECT_EQ(display.PlayButton().toolTip(), "Pause");
    display.PlayButton().click();
    EXPECT_EQ(display.Player()->GetState(), CMediaPlayerI::EState::kPaused);
}

// With the original file shown, the file is read where its medium is and decoded on a worker:
// its picture replaces the stored preview when it comes, and an answer that comes after the
// switch was turned off again is dropped.
TEST_F(ItemPreviewViewTest, TheOriginalIsDecodedOnAWorkerAndALateAnswerIsDropped)
{
    ScopedTempDir media;
    // The original is 400 by 300 and the stored preview 40 by 30, so the size in the viewer tells
    // which of the two is shown.
    media.Write("PHOTOS/photo.png", PngOf(400, 300));
    CVolumeServiceTestDouble volumes;
    volumes.SetDrive({media.WPath(), L"PHOTOS", 0x0BADCAFE});
    AddOnDisc(L"PHOTOS", media.WPath() + L"/", 0x0BADCAFE, L"photo.png", L"DrvFSGenericFile");
    ASSERT_EQ(previews->SetPreviews(static_cast<ULONGLONG>(keys.at(L"photo.png").id),
                                    {Preview(VQISPreview::kPreviewJpeg, PngOf(40, 30))}, true),
              S_OK);
    Select(L"photo.png");
    ASSERT_EQ(Shown(), kPreviewImage);
    std::vector<bool> answers;
    ImageDisplay().SetSourceShownHandler([&](bool shown) { answers.push_back(shown); });
    // Returns at the first answer and gives up after 500 rounds, so an answer that never comes
    // shows as a failed comparison.
    const auto awaitAnswer = [&] {
        for (int i = 0; i < 500 && answers.empty(); ++i)
            qbtest::PumpEvents(10);
    };

    // The switch starts off, and each step goes on from where the last one left it: on, off, then
    // on and off again. Switching off brings the stored preview back without an answer. In the
    // last step no events are pumped between the two commands, and the one answer expected is
    // false.
    struct Step {
        const char* what;
        int switches; // 243 this many times in a row
        std::vector<bool> answers;
        QSize shown;
    } const steps[] = {
        {"switched on", 1, {true}, QSize(400, 300)},
        {"switched off", 1, {}, QSize(40, 30)},
        {"on and off again before the answer", 2, {false}, QSize(40, 30)},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        answers.clear();
        for (int i = 0; i < step.switches; ++i)
            view->OnCommand(CItemPreviewDisplayImageImpl::kCmdSourceFile);
        // A step that expects no answer skips the wait, which would otherwise run through all its
        // rounds.
        if (!step.answers.empty())
            awaitAnswer();
        // Handles what is still pending after the first answer, so that a second one would be
        // recorded and fail the comparison.
        qbtest::PumpEvents();
        EXPECT_EQ(answers, step.answers);
        EXPECT_EQ(ImageDisplay().Viewer().ImageSize(), step.shown);
    }
}
