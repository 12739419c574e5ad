/*
 * Drives the saving, loading and default building of a window's view layout against a view
 * manager, two test containers and a settings store kept in a temporary directory. The factories
 * hand out views that record the catalogue they were bound to and write their own id as state, so
 * a restored layout can be checked view by view. A normal run builds the default layout, marks the
 * catalogue as open, without which saving is refused, saves, closes the views and loads again.
 * Other tests damage the file or make a factory or container throw, then look at what remains in
 * the manager, on disk and in the settings.
 */
#include "app/shell/layout/CLayoutFile.h"

#include "app/views/CVQAppViewI.h"
#include "core/errors/VQError.h"
#include "core/settings/CVQSettingsFileRegImpl.h"
#include "core/settings/CVQSettingsStore.h"
#include "platform/win/StrConv.h"
#include "testsupport/ScopedEnv.h"
#include "testsupport/ScopedTempDir.h"
#include "testsupport/uifw/CTestAppView.h"
#include "testsupport/uifw/CTestCommandBars.h"
#include "testsupport/uifw/CTestViewContainer.h"
#include "testsupport/uifw/CTestWnd.h"
#include "uifw/views/CAppViewManager.h"
#include "uifw/widgets/wndhelpers/VQWindowPlacement.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<unsigned char>;

// A view that takes part in the catalogue: it records the catalogue it was bound to.
class CBindingView : public CTestAppView, public QBUI::CVQAppViewI {
public:
    using CTestAppView::CTestAppView;

    bool QueryInterface(const GUID& iid, std::shared_ptr<void>& out) override
    {
        if (iid != QBUI::CVQAppViewI::GetIID())
            return CTestAppView::QueryInterface(iid, out);
        // Shares ownership with the view itself but points at its CVQAppViewI base. The cast must
        // come before the pointer becomes void, because with two bases that part may lie at
        // another address than the view, and the caller casts the void pointer straight back to
        // the interface.
        out = std::shared_ptr<QBUI::CVQAppViewI>(self.lock(), static_cast<QBUI::CVQAppViewI*>(this));
        return true;
    }
    HRESULT Initialise(const std::shared_ptr<CVQCatalog>& catalog) override
    {
        bound = catalog;
        // Counted, so that a test can tell one binding from a repeated one.
        ++initialised;
        return S_OK;
    }
    void Release() override { bound.reset(); }
    void OnBeforeSave() override {}

    // Weak, because a strong pointer to itself would keep the view alive for ever. The factory
    // sets it right after construction; QueryInterface needs it to hand out an owning pointer.
    std::weak_ptr<CBindingView> self;
    std::shared_ptr<CVQCatalog> bound;
    int initialised = 0;
};

// Makes binding views of one kind; each writes its id as its own bytes in the layout.
class CBindingViewFactory : public RKUIMFC::CAppViewFactoryI {
public:
    void CreateView(CHostWndI*, int viewId, RKUIMFC::CAppViewPtr& view, std::shared_ptr<CHostWndI>& window) override
    {
        // Thrown before the outputs or the maps are touched, so a failed creation leaves no trace
        // in either.
        if (failing)
            throw CVQError(E_FAIL, L"The view could not be created.");
        auto wnd = std::make_shared<CTestWnd>(static_cast<UINT>(viewId));
        auto v = std::make_shared<CBindingView>(viewId, wnd.get());
        v->self = v;
        // The id doubles as the saved state: view 917 must read back 917, and state handed to the
        // wrong view would show up.
        v->SetStateValue(static_cast<DWORD>(viewId));
        // The maps own the view and its window too, so tests can inspect them after the manager
        // has closed the view. A view made again under the same id replaces the earlier entry.
        views[viewId] = v;
        windows[viewId] = wnd;
        view = v;
        window = wnd;
    }

    bool failing = false;
    std::map<int, std::shared_ptr<CBindingView>> views;
    std::map<int, std::shared_ptr<CTestWnd>> windows;
};

// The tab container; its layout bytes can be made to fail while saving.
class CSaveFailingContainer : public CTestViewContainer {
public:
    using CTestViewContainer::CTestViewContainer;
    void SaveLayout(CVQCADataWriteI& out) override
    {
        // Fails before the base class has written any of this container's bytes.
        if (failSave)
            throw CVQError(E_FAIL, L"The container could not save its layout.");
        CTestViewContainer::SaveLayout(out);
    }
    bool failSave = false;
};

// A file that cannot be opened gives an empty vector, just as an empty file does; tests that care
// about the difference ask fs::exists.
Bytes ReadBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const fs::path& path, const Bytes& bytes)
{
    // An output stream does not create missing folders. The stream below is a temporary, so the
    // file is flushed and closed when that statement ends and can be read at once.
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
}

class LayoutFileTest : public testing::Test {
protected:
    static constexpr int kKinds[] = {1, 2, 4, 6, 7, 14};

    LayoutFileTest()
    {
        manager.AddContainer(dock);
        manager.AddContainer(tab);
        for (int kind : kKinds) {
            factories[kind] = std::make_shared<CBindingViewFactory>();
            manager.RegisterFactory(kind, factories[kind]);
        }
        // Fixed numbers, which the saved placement is compared with later.
        window.setGeometry(40, 50, 640, 480);
    }

    fs::path LayoutPath() const { return fs::path(qbwin::WideToUtf8(QBUI::CLayoutFile::GetLayoutFilePath())); }

    std::vector<int> OpenIds() const
    {
        std::vector<int> ids;
        for (std::size_t i = 0; i < manager.GetViewCount(); ++i)
            ids.push_back(manager.GetViewAt(i)->GetId());
        // Sorted, so that comparing two arrangements does not depend on the order in which the
        // manager holds its views.
        std::sort(ids.begin(), ids.end());
        return ids;
    }

    // The kind must be one of kKinds, or the factory pointer is null. An id that was never made
    // gives null, but the lookup also adds an empty entry to that factory's map.
    std::shared_ptr<CBindingView> View(int kind, int viewId) { return factories[kind]->views[viewId]; }

    // The placement text saved so far; empty when there is none.
    std::wstring SavedPlacement()
    {
        CVQSettingsFilePtr ui;
        std::wstring text;
        if (settings->OpenSubSettings(QBUI::kPlacementSubKey, true, true, ui) && ui)
            ui->GetString(QBUI::kPlacementValue, text);
        return text;
    }

    // A catalogue the views are bound to; never dereferenced.
    int catalogMarker = 0;
    // Built on an empty owner: the pointer is not null and compares equal to its copies, yet
    // nothing is owned, so no destructor ever runs on the marker.
    std::shared_ptr<CVQCatalog> catalog{std::shared_ptr<void>(), reinterpret_cast<CVQCatalog*>(&catalogMarker)};

    ScopedTempDir dir;
    // Members are built in the order they are declared. The variable must point into the temporary
    // directory before the settings and the layout below come into use, and the directory,
    // declared first, is removed last.
    ScopedEnv config{"XDG_CONFIG_HOME", (dir.Path() / "config").string()};
    CVQSettingsFilePtr settings =
        std::make_shared<CVQSettingsFileRegImpl>(HKEY_CURRENT_USER, L"software\\Quillbrook");
    CTestWnd frame{0, L"frame"};
    CTestCommandBars bars;
    RKUIMFC::CAppViewManager manager{&bars};
    // The first argument is the container's id, which the tests read back: 2 for the dock, 1 for
    // the tabs.
    std::shared_ptr<CTestViewContainer> dock = std::make_shared<CTestViewContainer>(2, std::set<int>{0, 1, 2}, &frame);
    std::shared_ptr<CSaveFailingContainer> tab = std::make_shared<CSaveFailingContainer>(1, std::set<int>{3}, &frame);
    std::map<int, std::shared_ptr<CBindingViewFactory>> factories;
    QWidget window;
    // Declared last because it works on the manager, the window and the settings, which must
    // outlive it.
    QBUI::CLayoutFile layout{manager, &window, settings};
};

TEST_F(LayoutFileTest, PathIsBesideTheSettingsFile)
{
    EXPECT_EQ(LayoutPath(), CVQSettingsStore::UserStorePath().parent_path() / "quillbrook.cfg");
    // Also proves that the redirection works, so the tests write under the temporary directory and
    // not into the user's own configuration.
    EXPECT_EQ(LayoutPath().parent_path(), dir.Path() / "config" / "quillbrook");
}

TEST_F(LayoutFileTest, DefaultLayoutOpensTheListAndFivePanesBoundToTheCatalogue)
{
    layout.BuildDefaultLayout(catalog);

    EXPECT_EQ(OpenIds().size(), 6u);
    EXPECT_EQ(manager.GetViewKindAt(0), 14); // the last pane made is in front
    for (int id : {903, 902, 916, 917, 909}) {
        ASSERT_NE(manager.FindHoldingContainer(id), nullptr) << id;
        EXPECT_EQ(manager.FindHoldingContainer(id)->GetContainerId(), 2) << id;
        EXPECT_EQ(dock->GetViewState(id), RKUIMFC::kViewStateDocked) << id;
    }
    ASSERT_EQ(factories[1]->views.size(), 1u);
    // The list's id is taken from its factory and not written out, unlike the five fixed pane ids.
    const int listId = factories[1]->views.begin()->first;
    ASSERT_NE(manager.FindHoldingContainer(listId), nullptr);
    EXPECT_EQ(manager.FindHoldingContainer(listId)->GetContainerId(), 1);
    EXPECT_EQ(tab->GetViewState(listId), RKUIMFC::kViewStateTabbed);

    for (const auto& [kind, factory] : factories) {
        for (const auto& [id, view] : factory->views) {
            EXPECT_EQ(view->bound, catalog) << id;
            EXPECT_EQ(view->initialised, 1) << id;
        }
    }
    const auto& log = dock->Log();
    EXPECT_NE(std::find(log.begin(), log.end(), L"AttachPaneTo 917 916"), log.end());
    EXPECT_NE(std::find(log.begin(), log.end(), L"SetPaneAutoHide 909"), log.end());
}

TEST_F(LayoutFileTest, DefaultLayoutSkipsARowWhoseViewCannotBeMade)
{
    // With no view 916 there is nothing for 917 to be attached to; it must still be made, only
    // without the AttachPaneTo call.
    factories[6]->failing = true; // the notes: the preview has no pane to share
    layout.BuildDefaultLayout(catalog);

    EXPECT_TRUE(View(7, 917));
    EXPECT_TRUE(View(14, 909));
    EXPECT_TRUE(View(2, 903));
    const auto& log = dock->Log();
    EXPECT_EQ(std::find_if(log.begin(), log.end(), [](const std::wstring& l) { return l.starts_with(L"AttachPaneTo"); }),
              log.end());
    EXPECT_NE(std::find(log.begin(), log.end(), L"SetPaneAutoHide 909"), log.end());
}

TEST_F(LayoutFileTest, DefaultLayoutFailsWithoutTheCatalogueList)
{
    // Unlike a pane, the list cannot be skipped: its failure reaches the caller.
    factories[1]->failing = true;
    EXPECT_THROW(layout.BuildDefaultLayout(catalog), CVQError);
}

TEST_F(LayoutFileTest, SaveAndLoadRestoreTheArrangementAndThePlacement)
{
    layout.BuildDefaultLayout(catalog);
    const std::vector<int> before = OpenIds();
    layout.SetCatalogOpen(true);
    ASSERT_TRUE(layout.SaveLayout());

    const Bytes bytes = ReadBytes(LayoutPath());
    // Guards the ten bytes compared next: four of magic, two of version with the low byte first,
    // so 09 02 reads as 0x0209, and four of tag.
    ASSERT_GT(bytes.size(), 10u);
    // "QBUI", version 0x0209, then the view manager's block tag.
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 10), (Bytes{'Q', 'B', 'U', 'I', 0x09, 0x02, 0x52, 0x47, 0x4D, 0x56}));

    const auto placement = ParseWindowPlacement(SavedPlacement());
    ASSERT_TRUE(placement);
    EXPECT_EQ(placement->normal, QRect(40, 50, 640, 480));

    // Emptied first, so that whatever is open afterwards can only have come from the file.
    manager.CloseAll();
    ASSERT_EQ(manager.GetViewCount(), 0u);
    ASSERT_TRUE(layout.LoadLayout());
    EXPECT_EQ(OpenIds(), before);
    // Each container read back its own bytes, each view its own.
    EXPECT_EQ(dock->GetLayoutLoads(), 1);
    EXPECT_EQ(tab->GetLayoutLoads(), 1);
    EXPECT_EQ(View(7, 917)->GetLoadedStateValue(), 917u);
    EXPECT_EQ(View(14, 909)->GetLoadedStateValue(), 909u);
}

TEST_F(LayoutFileTest, UnusableFilesLeaveNoViewBehind)
{
    // One good file is the base of the damaged ones, so each differs from a loadable file in a
    // single respect.
    layout.BuildDefaultLayout(catalog);
    layout.SetCatalogOpen(true);
    ASSERT_TRUE(layout.SaveLayout());
    const Bytes good = ReadBytes(LayoutPath());
    manager.CloseAll();

    Bytes older = good;
    older[4] = 0x08; // version 0x0208
    Bytes foreign = good;
    foreign[0] = 'X';
    Bytes badBlock = good;
    // Flipping all eight bits is certain to change the byte: 0x52 becomes 0xAD.
    badBlock[6] ^= 0xFF; // the block's tag
    // Ends inside the last container's bytes, after every view was restored.
    const Bytes truncated(good.begin(), good.end() - 4);
    const struct {
        const char* name;
        std::optional<Bytes> file;
    } cases[] = {
        {"missing", std::nullopt},
        {"empty", Bytes{}},
        {"five bytes", Bytes(good.begin(), good.begin() + 5)},
        {"header only", Bytes(good.begin(), good.begin() + 6)},
        {"version 0x0208", older},
        {"foreign magic", foreign},
        {"refused block", badBlock},
        {"block ends early", truncated},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the previous case's file, so that the "missing" case finds none; removing a file
        // that is not there is no error.
        fs::remove(LayoutPath());
        if (c.file)
            WriteBytes(LayoutPath(), *c.file);
        EXPECT_FALSE(layout.LoadLayout());
        // Matters most for the truncated file, where views already restored have to be closed
        // again. It also means the next case starts with an empty manager.
        EXPECT_EQ(manager.GetViewCount(), 0u);
    }
}

TEST_F(LayoutFileTest, AnOlderVersionGivesTheDefaultLayout)
{
    Bytes older = {'Q', 'B', 'U', 'I', 0x08, 0x02, 0x52, 0x47, 0x4D, 0x56, 0x00, 0x01, 0, 0, 0, 0, 0, 0, 0, 0};
    WriteBytes(LayoutPath(), older);
    // What the frame does when the file does not load.
    if (!layout.LoadLayout())
        layout.BuildDefaultLayout(catalog);

    // Exactly the six default views, so the refused file added none of its own.
    EXPECT_EQ(manager.GetViewCount(), 6u);
    const auto& log = dock->Log();
    EXPECT_NE(std::find(log.begin(), log.end(), L"AttachPaneTo 917 916"), log.end());
    EXPECT_NE(std::find(log.begin(), log.end(), L"SetPaneAutoHide 909"), log.end());
    EXPECT_EQ(ReadBytes(LayoutPath()), older); // left alone
}

TEST_F(LayoutFileTest, NothingIsWrittenWithoutAnOpenCatalogue)
{
    // Views are open here, so the refusal can only come from the catalogue not being marked open.
    layout.BuildDefaultLayout(catalog);
    EXPECT_FALSE(layout.SaveLayout());
    EXPECT_FALSE(fs::exists(LayoutPath()));
    EXPECT_EQ(SavedPlacement(), L"");

    layout.SetCatalogOpen(true);
    layout.SetCatalogOpen(false); // the catalogue was closed again
    EXPECT_FALSE(layout.SaveLayout());
    EXPECT_FALSE(fs::exists(LayoutPath()));
    EXPECT_EQ(SavedPlacement(), L"");
}

TEST_F(LayoutFileTest, AFailedSaveKeepsTheOldFileAndPlacement)
{
    layout.BuildDefaultLayout(catalog);
    layout.SetCatalogOpen(true);
    ASSERT_TRUE(layout.SaveLayout());
    const Bytes old = ReadBytes(LayoutPath());
    const std::wstring oldPlacement = SavedPlacement();

    // Both the arrangement and the window change before the failing save. Without that, an
    // unchanged file and placement would prove nothing.
    manager.CloseView(909, true);
    window.setGeometry(100, 120, 500, 400);
    tab->failSave = true;
    EXPECT_FALSE(layout.SaveLayout());

    EXPECT_EQ(ReadBytes(LayoutPath()), old);
    // The placement must not be stored ahead of a layout that then fails, or the two would no
    // longer belong together.
    EXPECT_EQ(SavedPlacement(), oldPlacement);
    // No temporary file is left beside it.
    for (const auto& entry : fs::directory_iterator(LayoutPath().parent_path())) {
        const std::string name = entry.path().filename().string();
        // The settings store keeps its file in the same folder, so names starting with
        // settings.conf are expected here.
        EXPECT_TRUE(name == "quillbrook.cfg" || name.starts_with("settings.conf")) << name;
    }

    // The same state now saves and differs from the old one, which shows that the changes were
    // real and that a failure does not block later saves.
    tab->failSave = false;
    ASSERT_TRUE(layout.SaveLayout());
    EXPECT_NE(ReadBytes(LayoutPath()), old);
    EXPECT_NE(SavedPlacement(), oldPlacement);
}

} // namespace
