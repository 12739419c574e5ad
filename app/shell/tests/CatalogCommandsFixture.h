/*
 * Runs the shell's catalogue commands against a real frame, engine and app models, and lets a test
 * script the user's side. A test makes its files on disk through a separate catalogue instance,
 * queues button ids and a file choice, then issues a command through the frame or calls a UI
 * function directly. Hooks installed in SetUp record the boxes and feed those answers in.
 * Catalogue contents on disk are counted by opening the file afresh, so the program must have
 * closed it by then. The test module's factory stays registered for the fixture's whole life, so a
 * test can load that module into the open catalogue.
 */
#pragma once
// The catalogue commands' test fixture: a main frame over real catalogue files, with the
// boxes and file dialogs answered by the test, and a catalogue module whose save, check and
// repair a test controls. Included by one test file each.

#include "app/shell/catalog/CCatalogRepairOfferShellImpl.h"
#include "app/shell/catalog/CCmdCtrlCatalog.h"
#include "app/shell/catalog/CVQUICmdCatalogNew.h"
#include "app/shell/catalog/VQCatalogUI.h"

#include "app/core/VQISRefHelpers.h"
#include "app/models/CVQAppModelCatalogImpl.h"
#include "app/models/CVQAppModelISViewImpl.h"
#include "app/models/VQAppModels.h"
#include "app/shell/engine/CVQUIEngine.h"
#include "app/shell/frame/CMainFrame.h"
#include "catalog/module/CCMFactoryI.h"
#include "catalog/module/CVQCatModuleRepairI.h"
#include "catalog/catalog/CVQCatalog.h"
#include "catalog/module/CatalogGuids.h"
#include "catalog/registry/CCatalogRegistry.h"
#include "core/resources/VQResources.h"
#include "core/settings/CVQSettingsFileRegImpl.h"
#include "database/archives/CRKGetPasswordNoUIImpl.h"
#include "catalog/vfolders/UserItems.h"
#include "platform/ui/taskdialog/CTaskDialog.h"
#include "platform/ui/taskdialog/TaskDialogIds.h"
#include "services/settings/CVQAppSettings.h"
#include "services/startup/ServicesStartup.h"
#include "testsupport/ScopedEnv.h"
#include "testsupport/ScopedTempDir.h"
#include "testsupport/catalog/CCatModuleTestDouble.h"
#include "testsupport/uifw/CGuiExecutorManualImpl.h"
#include "uifw/recent/CRecentFileListEx.h"
#include "uifw/routing/VQCommandState.h"
#include "uifw/widgets/errorboxes/VQAppErrorBoxes.h"
#include "uifw/widgets/wndhelpers/CCatalogDocInfo.h"
#include "uifw/widgets/wndhelpers/VQFileDialogs.h"

#include <QFileDialog>
#include <QMessageBox>

#include <gtest/gtest.h>

#include <atomic>
#include <deque>
#include <filesystem>
#include <fstream>

namespace {

using namespace QBUI;
namespace fs = std::filesystem;

// The unsigned literals have their top bit set; the cast makes them negative HRESULTs, which is
// what marks them as failures.
constexpr HRESULT kNotFound = static_cast<HRESULT>(0x80070002u);
constexpr HRESULT kNotACatalog = static_cast<HRESULT>(0x80820067u);
constexpr HRESULT kLocked = static_cast<HRESULT>(0x80820068u);

// {5B0C6F4E-8E43-4B7A-9C21-3D6A0E1F2B77}: a module that only tests load.
constexpr GUID kTestModule = qbwin::MakeGuid(0x5B0C6F4E, 0x8E43, 0x4B7A, {0x9C, 0x21, 0x3D, 0x6A, 0x0E, 0x1F, 0x2B, 0x77});

// A catalogue module that can fail its save (through its flush) and that takes part in the
// check and repair with the answers a test sets.
class CRepairModuleDouble : public CCatModuleTestDouble, public CVQCatModuleRepairI {
public:
    CRepairModuleDouble() : CCatModuleTestDouble(kTestModule) {}

    bool QueryInterface(const GUID& iid, std::shared_ptr<void>& out) override
    {
        // Cleared first, so a refused interface leaves the caller with null and not an old
        // pointer.
        out.reset();
        if (iid != IID_CVQCatModuleRepairI)
            return false;
        // The pointer travels as void, so it must hold the address of the interface part, which
        // can differ from that of the whole object under multiple inheritance. The caller has to
        // cast back to exactly CVQCatModuleRepairI. Ownership stays shared with the module itself.
        out = std::static_pointer_cast<CVQCatModuleRepairI>(std::static_pointer_cast<CRepairModuleDouble>(shared_from_this()));
        return true;
    }
    HRESULT CheckModule(SRepairProblem& problem) override
    {
        // S_FALSE means nothing was found and leaves problem untouched; S_OK means that a problem
        // was filled in.
        if (!damaged)
            return S_FALSE;
        problem = {kTestModule, L"The test index is damaged."};
        return S_OK;
    }
    HRESULT RepairOrphans(LONG) override { return damaged ? E_FAIL : S_OK; }
    HRESULT Repair(const std::shared_ptr<CVQCatalog>&, const CVQUICntxPtr&) override
    {
        // Counts the call whatever the result. It does not clear damaged, so CheckModule goes on
        // reporting the problem until the test resets the flag.
        ++repairs;
        return repairResult;
    }
    HRESULT GetRepairStepCount(const std::shared_ptr<CVQCatalog>&, DWORD& count) override
    {
        count = 1;
        return S_OK;
    }

    bool damaged = false;
    HRESULT repairResult = S_OK;
    // Atomic, so that a repair run on another thread can be counted while the test reads the
    // number.
    std::atomic<int> repairs{0};
};

class CRepairModuleFactory : public CCMFactoryI {
public:
    HRESULT CreateModule(const std::shared_ptr<CVQDataWorkspaceI>&, const std::shared_ptr<CCatFileMgrI>&,
                         const std::shared_ptr<CVQCatalog>&, CVQCatModulePtr& module) override
    {
        // Kept here as well as handed out, so the test steers the very object the catalogue uses.
        // A second creation replaces made, which then refers to the newest module.
        made = std::make_shared<CRepairModuleDouble>();
        module = made;
        return S_OK;
    }
    std::shared_ptr<CRepairModuleDouble> made;
};

// A factory that cannot make its module.
class CFailingFactory : public CCMFactoryI {
public:
    HRESULT CreateModule(const std::shared_ptr<CVQDataWorkspaceI>&, const std::shared_ptr<CCatFileMgrI>&,
                         const std::shared_ptr<CVQCatalog>&, CVQCatModulePtr&) override
    {
        return E_OUTOFMEMORY;
    }
};

// Puts a factory in the registry for the scope and puts back the one it replaced.
class ScopedFactory {
public:
    ScopedFactory(const GUID& module, CCMFactoryPtr factory) : m_module(module)
    {
        auto& registry = CCatalogRegistry::Instance();
        // Looked up before the id is unregistered, since afterwards there would be nothing left to
        // find and put back.
        m_previous = registry.FindModuleFactory(module);
        registry.UnregisterModuleFactory(module);
        registry.RegisterModuleFactory(module, std::move(factory));
    }
    ~ScopedFactory()
    {
        auto& registry = CCatalogRegistry::Instance();
        registry.UnregisterModuleFactory(m_module);
        // With no earlier factory the id is simply left unregistered.
        if (m_previous)
            registry.RegisterModuleFactory(m_module, m_previous);
    }
    // A copy would run the destructor's restore a second time.
    ScopedFactory(const ScopedFactory&) = delete;
    ScopedFactory& operator=(const ScopedFactory&) = delete;

private:
    GUID m_module;
    CCMFactoryPtr m_previous;
};

// Values copied while the box is shown, so a test can examine them after the box is gone.
struct SBox {
    std::wstring text;
    std::wstring content;
    QMessageBox::Icon icon;
};

// A test file that includes this header without calling Res would otherwise get an unused-function
// warning. The resource modules must be loaded first, which SetUp does.
[[maybe_unused]] std::wstring Res(UINT id)
{
    return LoadResStringOrThrow(id);
}

class CatalogCommandsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The static runs the start-up once per process; a later call just checks the stored
        // result again.
        static const bool started = InitServiceObjects(std::make_shared<CRKGetPasswordNoUIImpl>());
        ASSERT_TRUE(started);
    }

    void SetUp() override
    {
        SetRCDllFolder(QB_DATA_DIR L"/rcdll");
        LoadResourceModules();
        SetAppModels({catalog, view});
        engine->Init(settingsFile);
        frame = std::make_unique<CMainFrame>(engine, settingsFile);
        // A failure here skips the test body and the hooks below, but TearDown still runs.
        ASSERT_TRUE(frame->Create());
        SetAppMainWindow(frame.get());
        QBUI::CTaskDialog::SetAutoAnswerHook([this](QMessageBox& box) {
            // Recorded even when no answer is queued; the hook then clicks nothing.
            boxes.push_back({box.text().toStdWString(), box.informativeText().toStdWString(), box.icon()});
            if (answers.empty())
                return;
            const int id = answers.front();
            // Taken off before the click, so a box that the click leads to gets the next answer:
            // with kRepair and kIdOk queued, the first box gets kRepair and the second kIdOk.
            answers.pop_front();
            QBUI::ClickTaskDialogButton(box, id);
        });
        SetFileDialogShownHook([this](QFileDialog& dialog) {
            // Counted before pick is looked at, so a dialog left without a choice still shows up
            // in the number.
            ++fileDialogs;
            if (pick.empty())
                return;
            dialog.selectFile(QString::fromStdWString(pick));
            // QFileDialog makes accept protected while QDialog has it public; the call is virtual,
            // so the file dialog's own version still runs.
            static_cast<QDialog&>(dialog).accept();
        });
    }

    void TearDown() override
    {
        // The hooks capture this fixture and must go before it does. The main window pointer is
        // likewise cleared before the frame it points to is destroyed.
        SetFileDialogShownHook({});
        QBUI::CTaskDialog::SetAutoAnswerHook({});
        SetAppMainWindow(nullptr);
        frame.reset();
        catalog->OnAppExit();
        ClearAppModels();
        SetRCDllFolder(L"");
    }

    // The folders below the root of the catalogue file (no catalogue open in the program).
    DWORD FoldersOf(const std::wstring& path)
    {
        // Zero means not measured yet. The baseline is the count of a catalogue without folders:
        // if that were 4, a file counting 6 would have 2 folders.
        if (baseItems == 0)
            baseItems = ItemCountOf(MakeCatalogFile("empty.vqdb"));
        return ItemCountOf(path) - baseItems;
    }

    SCatalogUIEnv Env() { return {frame.get(), engine}; }
    // Takes the frame's command route and drops the result, so a test must judge a command by its
    // effects.
    void Command(UINT id) { frame->OnCmdMsg(id, CN_COMMAND, nullptr, nullptr); }
    std::shared_ptr<CVQCatalog> Open() const { return catalog->GetCatalog(); }

    // A catalogue file on disk with `folders` virtual folders below its root.
    std::wstring MakeCatalogFile(const std::string& name, int folders = 0)
    {
        const std::wstring path = dir.WPath(name);
        std::shared_ptr<CVQCatalog> made;
        EXPECT_EQ(CVQCatalog::CreateNew(path, made), S_OK);
        // The modules the program adds to every catalogue it makes, so that opening it
        // changes nothing.
        for (const GUID* module : {&GUID_CM_AppStg, &GUID_CM_ISNotes, &GUID_CM_ISMediaReader, &GUID_CM_ISPreview,
                                   &GUID_CM_ISFTIndex, &GUID_CM_ISBkmFolders})
            made->LoadModule(*module);
        CVQISPtr root;
        EXPECT_EQ(made->GetISModule()->GetRootIS(CVQCatalog::kRootKindDiscs, root), S_OK);
        for (int i = 0; i < folders; ++i)
            EXPECT_EQ(AddVirtualFolder(L"Folder " + std::to_wstring(i), root), S_OK);
        // Saved and closed before the path is handed out, because a catalogue still held open
        // makes the program's own open fail as locked.
        EXPECT_EQ(made->Save(), S_OK);
        EXPECT_EQ(made->Close(), S_OK);
        return path;
    }

    // The items of the catalogue file, read apart from the program's open catalogue.
    static DWORD ItemCountOf(const std::wstring& path)
    {
        std::shared_ptr<CVQCatalog> other;
        EXPECT_EQ(CVQCatalog::Open(path, other), S_OK);
        // The failed expectation above does not stop the function, so the null pointer is caught
        // here.
        if (!other)
            return 0;
        DWORD count = 0;
        EXPECT_EQ(other->GetISModule()->GetISCount(count), S_OK);
        other->Close();
        return count;
    }

    SISKey RootKey() const
    {
        CVQISPtr root;
        EXPECT_EQ(Open()->GetISModule()->GetRootIS(CVQCatalog::kRootKindDiscs, root), S_OK);
        SISKey key;
        EXPECT_EQ(GetISRef(*root, key), 1);
        return key;
    }

    // Leaves the change unsaved, which is what brings up the save prompt. A failed assertion ends
    // this helper but not the calling test.
    void AddFolder(const std::wstring& name)
    {
        CVQISPtr root;
        ASSERT_EQ(Open()->GetISModule()->GetRootIS(CVQCatalog::kRootKindDiscs, root), S_OK);
        ASSERT_EQ(AddVirtualFolder(name, root), S_OK);
        ASSERT_TRUE(IsAnyModelModified());
    }

    // The open catalogue with the test module loaded; its save fails while failSave is set.
    std::shared_ptr<CRepairModuleDouble> LoadTestModule(bool failSave)
    {
        EXPECT_EQ(Open()->LoadModule(kTestModule), S_OK);
        // Loading has just called the factory, so made is the module now in the open catalogue.
        auto module = testFactory->made;
        // Set together so that the catalogue counts as modified and its save reaches the failing
        // flush. A test clears throwOnFlush again before it expects a save to succeed.
        module->modified = failSave;
        module->throwOnFlush = failSave;
        return module;
    }

    // Members are built in this order: the directory, then the variable pointing into it, then the
    // settings objects, which are thus created with the temporary configuration folder in place.
    ScopedTempDir dir;
    ScopedEnv config{"XDG_CONFIG_HOME", (dir.Path() / "config").string()};
    CVQSettingsFilePtr settingsFile =
        std::make_shared<CVQSettingsFileRegImpl>(HKEY_CURRENT_USER, L"software\\Quillbrook");
    std::shared_ptr<CVQAppSettings> settings = std::make_shared<CVQAppSettings>();
    std::shared_ptr<CGuiExecutorManualImpl> executor = std::make_shared<CGuiExecutorManualImpl>();
    std::shared_ptr<CVQAppModelCatalogImpl> catalog = std::make_shared<CVQAppModelCatalogImpl>(settings);
    std::shared_ptr<CVQAppModelISViewImpl> view = std::make_shared<CVQAppModelISViewImpl>(executor);
    std::shared_ptr<CVQUIEngine> engine = std::make_shared<CVQUIEngine>(executor);
    std::shared_ptr<CRepairModuleFactory> testFactory = std::make_shared<CRepairModuleFactory>();
    // Declared after testFactory, which it needs when built; on destruction it unregisters before
    // that member is released.
    ScopedFactory registered{kTestModule, testFactory};
    std::unique_ptr<CMainFrame> frame;

    DWORD baseItems = 0;
    std::vector<SBox> boxes;
    // Used from the front, one per box; unused answers stay queued for later boxes.
    std::deque<int> answers;
    // Full path to choose in the next file dialog; while empty, the hook accepts nothing.
    std::wstring pick;
    int fileDialogs = 0;
};

} // namespace
