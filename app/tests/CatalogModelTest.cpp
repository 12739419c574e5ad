// The catalogue model on real catalogue files, and the reads by key through it.

#include "app/events/CEngineEvtCatalogHandlerBase.h"
#include "app/models/CVQAppModelCatalogImpl.h"
#include "app/models/VQCatalogCheck.h"
#include "app/models/VQAppModels.h"
#include "app/models/VQISLoadHelpers.h"
#include "catalog/catalog/CVQCatalog.h"
#include "catalog/module/CatalogGuids.h"
#include "catalog/vfolders/UserItems.h"
#include "core/resources/VQResources.h"
#include "core/storage/CVQStorageFSImpl.h"
#include "database/archives/CRKGetPasswordNoUIImpl.h"
#include "model/item/CVQCatModuleISI.h"
#include "scan/profiles/CProfilesManager.h"
#include "scan/profiles/ProfileDuplication.h"
#include "services/commands/profiles/CVQCommandScanProfileExportImpl.h"
#include "services/commands/scan/CCatalogRepairOfferHeadlessImpl.h"
#include "services/settings/CVQAppSettings.h"
#include "services/startup/ServicesStartup.h"
#include "testsupport/catalog/StoredIndexSums.h"
#include "testsupport/database/DbTestSupport.h"
#include "testsupport/ScopedTempDir.h"
#include "platform/win/StrConv.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

using namespace VQAppCore;

class CCountingHandler : public CEngineEvtCatalogHandlerBase {
public:
    bool OnCatalogOpened(const CEvtCatOpenCatalog& event, CVQCmdCallbackI*) override
    {
        ++opened;
        openedCatalog = event.catalog;
        return true;
    }
    bool OnCatalogClosed(const CEvtCatCloseCatalog& event, CVQCmdCallbackI*) override
    {
        ++closed;
        stillOpen = event.catalog && event.catalog->IsValid();
        return true;
    }
    int opened = 0;
    int closed = 0;
    bool stillOpen = false;
    std::shared_ptr<CVQCatalog> openedCatalog;
};

class CatalogModelTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(InitServiceObjects(std::make_shared<CRKGetPasswordNoUIImpl>()));
        // Loaded from the shipped folder before a test moves the program's data folder.
        LoadResourceModules();
    }

    void SetUp() override
    {
        settings->m_strLastCatalogPath = L"previous";
        SetAppModels({model});
    }
    void TearDown() override
    {
        model->OnAppExit();
        ClearAppModels();
        SetRCDllFolder(L"");
    }

    // A catalogue file made and closed outside the model.
    std::wstring MakeCatalogFile(const char* name)
    {
        const std::wstring path = dir.WPath(name);
        std::shared_ptr<CVQCatalog> catalog;
        EXPECT_EQ(CVQCatalog::CreateNew(path, catalog), S_OK);
        EXPECT_EQ(catalog->Save(), S_OK);
        EXPECT_EQ(catalog->Close(), S_OK);
        return path;
    }

    ScopedTempDir dir;
    std::shared_ptr<CVQAppSettings> settings = std::make_shared<CVQAppSettings>();
    std::shared_ptr<CVQAppModelCatalogImpl> model = std::make_shared<CVQAppModelCatalogImpl>(settings);
    CCountingHandler handler;
};

TEST_F(CatalogModelTest, OpenFiresOnceAndRemembersThePath)
{
    const std::wstring path = MakeCatalogFile("a.vqdb");
    ASSERT_EQ(model->OpenCatalog(path), S_OK);
    EXPECT_EQ(handler.opened, 1);
    EXPECT_EQ(handler.openedCatalog, model->GetCatalog());
    EXPECT_EQ(settings->m_strLastCatalogPath, path);
    EXPECT_EQ(GetOpenCatalog(), model->GetCatalog());
    EXPECT_TRUE(model->GetCatalog()->GetModule(GUID_CM_ISNotes));

    EXPECT_EQ(model->CloseCatalog(), S_OK);
    EXPECT_EQ(handler.closed, 1);
    EXPECT_TRUE(handler.stillOpen);
    EXPECT_EQ(model->GetCatalog(), nullptr);
}

TEST_F(CatalogModelTest, AFailedOpenLeavesNothingOpenAndThePathAlone)
{
    EXPECT_TRUE(FAILED(model->OpenCatalog(dir.WPath("missing.vqdb"))));
    EXPECT_EQ(model->GetCatalog(), nullptr);
    EXPECT_EQ(handler.opened, 0);
    EXPECT_EQ(settings->m_strLastCatalogPath, L"previous");
}

TEST_F(CatalogModelTest, CloseWithNoneOpenAndExitFireNothing)
{
    EXPECT_EQ(model->CloseCatalog(), S_OK);
    ASSERT_EQ(model->CreateCatalog(dir.WPath("new.vqdb")), S_OK);
    EXPECT_EQ(handler.opened, 1);
    model->OnAppExit();
    EXPECT_EQ(handler.closed, 0);
    EXPECT_EQ(model->GetCatalog(), nullptr);
}

TEST_F(CatalogModelTest, TheItemModuleOnlyForAKeyWithoutExtraWordWhileOpen)
{
    std::shared_ptr<CVQCatModuleISI> module;
    EXPECT_FALSE(model->GetISModule({1, 0}, module));
    ASSERT_EQ(model->CreateCatalog(dir.WPath("new.vqdb")), S_OK);
    EXPECT_FALSE(model->GetISModule({1, 7}, module));
    EXPECT_TRUE(model->GetISModule({1, 0}, module));
    EXPECT_EQ(module, model->GetCatalog()->GetISModule());
}

TEST_F(CatalogModelTest, ReadsByKey)
{
    CVQISColExPtr items;
    CVQISPtr item;
    EXPECT_EQ(LoadISByRef({1, 0}, item), E_UNEXPECTED);
    ASSERT_EQ(model->CreateCatalog(dir.WPath("new.vqdb")), S_OK);
    CVQISPtr root;
    ASSERT_EQ(model->GetCatalog()->GetISModule()->GetRootIS(1, root), S_OK);
    const SISKey rootKey(static_cast<LONGLONG>(root->GetID()), 0);

    // No keys: E_FAIL, the out collection untouched.
    auto before = std::make_shared<CVQISColEx>();
    items = before;
    EXPECT_EQ(CreateISColFromRefs({}, items), E_FAIL);
    EXPECT_EQ(items, before);

    // A missing second key: its read's code, nothing handed out; the throwing form throws.
    const SISKeyArray withMissing{rootKey, {999999, 0}, rootKey};
    const HRESULT missing = CreateISColFromRefs(withMissing, items);
    EXPECT_TRUE(FAILED(missing));
    EXPECT_EQ(items, before);
    try {
        KeysToISColEx(withMissing);
        ADD_FAILURE() << "no throw";
    } catch (const CVQError& error) {
        EXPECT_EQ(error.GetCode(), missing);
    }

    ASSERT_EQ(CreateISColFromRefs({rootKey, rootKey}, items), S_OK);
    ASSERT_EQ(items->GetCount(), 2u);
    EXPECT_EQ(items->GetAt(1)->GetID(), root->GetID());
}

} // namespace

namespace {

std::vector<GUID> SortedIds(VQScan::CProfilesManager& profiles)
{
    std::vector<GUID> ids;
    for (std::size_t i = 0; i < profiles.GetProfileCount(); ++i) {
        VQScan::SProfileInfo info;
        profiles.GetProfileInfoAt(i, info);
        ids.push_back(info.guid);
    }
    std::sort(ids.begin(), ids.end(), [](const GUID& a, const GUID& b) { return std::memcmp(&a, &b, sizeof a) < 0; });
    return ids;
}

// Two profiles (copies of the default one) exported into the folder; their ids, sorted.
std::vector<GUID> ExportTwoProfiles(const ScopedTempDir& dir, const std::wstring& folder)
{
    std::shared_ptr<CVQStorageI> source;
    EXPECT_EQ(OpenStorageFS(dir.WPath("made"), VQSTG_OPEN_ALWAYS, source), S_OK);
    auto profiles = std::make_shared<VQScan::CProfilesManager>();
    EXPECT_EQ(profiles->Load(source), S_OK);
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(profiles->AddNewProfile(VQScan::DuplicateProfile(*profiles, *profiles->GetDefaultProfile())), S_OK);
    EXPECT_EQ(profiles->SaveModified(), S_OK);
    const std::vector<GUID> ids = SortedIds(*profiles);
    EXPECT_EQ(ids.size(), 2u);
    auto command = std::make_shared<CVQCommandScanProfileExportImpl>();
    command->SetProfileSet(profiles);
    command->SetProfileIDs(ids);
    command->SetFolderPath(folder);
    EXPECT_TRUE(command->Execute(nullptr));
    return ids;
}

} // namespace

TEST_F(CatalogModelTest, CreateImportsTheStandardProfilesWhenThereAreAny)
{
    enum class EFolder { kProfiles, kMissing, kNoProfileInIt };
    for (EFolder folder : {EFolder::kProfiles, EFolder::kMissing, EFolder::kNoProfileInIt}) {
        SCOPED_TRACE(static_cast<int>(folder));
        ScopedTempDir data;
        SetRCDllFolder(data.WPath("rcdll"));
        ASSERT_EQ(GetStdScanProfilesFolder(), data.WPath("stdscanprofiles"));
        std::vector<GUID> shipped;
        if (folder == EFolder::kProfiles)
            shipped = ExportTwoProfiles(data, GetStdScanProfilesFolder());
        else if (folder == EFolder::kNoProfileInIt)
            data.Write("stdscanprofiles/readme.txt", "not a profile");

        handler.opened = 0;
        ASSERT_EQ(model->CreateCatalog(data.WPath("new.vqdb")), S_OK);
        EXPECT_EQ(handler.opened, 1);
        std::shared_ptr<VQScan::CProfilesManager> profiles;
        ASSERT_EQ(model->GetScanProfiles(profiles), S_OK);
        ASSERT_TRUE(profiles);
        EXPECT_EQ(SortedIds(*profiles), shipped);
        model->OnAppExit();
    }
}

// The context menus' command sets come from the model: the items' set and the bookmark
// folder's, each ending where its table ends.
TEST_F(CatalogModelTest, TheModelHoldsTheItemAndBookmarkCommands)
{
    auto ids = [](RKUIMFC::CAppCommandsInfoImpl& info) {
        std::vector<DWORD> out;
        RKUIMFC::SAppCommandInfo command;
        for (std::size_t i = 0; i < info.GetCommandCount(); ++i) {
            EXPECT_TRUE(info.GetCommand(i, command));
            out.push_back(command.commandId);
        }
        return out;
    };
    EXPECT_EQ(ids(model->GetBookmarkCommandsInfo()), (std::vector<DWORD>{2101, 2102, 133, 135}));
    const std::vector<DWORD> items = ids(model->GetItemCommandsInfo());
    ASSERT_EQ(items.size(), 22u);
    EXPECT_EQ(items.front(), 215u);
    EXPECT_EQ(items.back(), 902u);
}

TEST_F(CatalogModelTest, ScanProfilesNeedAnOpenCatalogue)
{
    std::shared_ptr<VQScan::CProfilesManager> profiles;
    EXPECT_TRUE(FAILED(model->GetScanProfiles(profiles)));
    EXPECT_EQ(profiles, nullptr);
}

namespace {

// The repair offer of a user who answers as told; a repair that is let run is the real one
// unless a failure is set for it.
class CRepairOfferDouble : public CCatalogRepairOfferHeadlessImpl {
public:
    bool AskRepair(std::uintptr_t, const std::wstring& path) override
    {
        asked.push_back(path);
        return answer;
    }
    HRESULT RunRepair(std::uintptr_t window, const CVQUICntxPtr& context, const CVQCatalogPtr& catalog) override
    {
        ++runs;
        stillOpen = catalog && catalog->IsValid();
        return FAILED(repairFails) ? repairFails : CCatalogRepairOfferHeadlessImpl::RunRepair(window, context, catalog);
    }
    bool answer = false;
    HRESULT repairFails = S_OK;
    std::vector<std::wstring> asked;
    int runs = 0;
    bool stillOpen = false;
};

} // namespace

TEST_F(CatalogModelTest, AProblemFoundOnOpenIsOfferedForRepair)
{
    struct SCase {
        const char* what;
        bool answer;
        HRESULT repairFails;
        HRESULT result;
    };
    const SCase cases[] = {
        {"declined", false, S_OK, S_FALSE},
        {"repaired", true, S_OK, S_OK},
        {"the repair failed", true, E_ACCESSDENIED, E_ACCESSDENIED},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A folder below the root, cut off from it in the file (an orphan the check finds,
        // which the quick repair mends), and a search index whose terms were zeroed: only the
        // full repair mends that, so it is offered.
        const std::wstring path = dir.WPath(std::string(c.what) + ".vqdb");
        {
            std::shared_ptr<CVQCatalog> catalog;
            ASSERT_EQ(CVQCatalog::CreateNew(path, catalog), S_OK);
            CVQISPtr root, folder;
            ASSERT_EQ(catalog->GetISModule()->GetRootIS(CVQCatalog::kRootKindDiscs, root), S_OK);
            ASSERT_EQ(AddVirtualFolderIS(L"cut off", root, &folder), S_OK);
            ASSERT_EQ(catalog->Save(), S_OK);
            ASSERT_EQ(catalog->Close(), S_OK);
            dbtest::ExecOnFile(path, "update tblISData set ID_Parent = NULL where ID_IS = " +
                                         std::to_string(folder->GetID()) +
                                         "; update tblCMStorage set BIN_Content = zeroblob(length(BIN_Content)) "
                                         "where STR_Title like '%.tis'");
        }
        auto offer = std::make_shared<CRepairOfferDouble>();
        offer->answer = c.answer;
        offer->repairFails = c.repairFails;
        model->SetRepairOffer(offer);
        handler.opened = handler.closed = 0;
        settings->m_strLastCatalogPath = L"previous";

        EXPECT_EQ(model->OpenCatalog(path), c.result);
        EXPECT_EQ(offer->asked, std::vector<std::wstring>{path});
        EXPECT_EQ(offer->runs, c.answer ? 1 : 0);
        EXPECT_EQ(offer->stillOpen, c.answer);
        EXPECT_EQ(handler.closed, 0);
        if (c.result == S_OK) {
            EXPECT_EQ(handler.opened, 1);
            EXPECT_EQ(settings->m_strLastCatalogPath, path);
            ASSERT_NE(model->GetCatalog(), nullptr);
            std::vector<std::wstring> problems;
            EXPECT_EQ(CheckCatalogComponents(*model->GetCatalog(), problems), S_OK);
            EXPECT_TRUE(problems.empty());
            // The repair is the open catalogue's change, kept when it is saved.
            EXPECT_TRUE(model->IsModified());
            EXPECT_EQ(model->GetCatalog()->Save(), S_OK);
            model->OnAppExit();
        } else {
            EXPECT_EQ(handler.opened, 0);
            EXPECT_EQ(settings->m_strLastCatalogPath, L"previous");
            EXPECT_EQ(model->GetCatalog(), nullptr);
        }
        // Nothing of the file is held, and nothing was changed in it unless the repair was
        // saved: it opens again, offered again unless mended.
        offer->answer = false;
        const HRESULT again = model->OpenCatalog(path);
        EXPECT_EQ(again, c.result == S_OK ? S_OK : S_FALSE);
        model->OnAppExit();
    }
}

// An open that changes nothing leaves the catalogue unmodified: a file made by the program
// (every module's tables in it) is not written at all, nor is one whose indexes another
// installation sealed (read through at the open, their sums are written only with a change);
// one that lacks the tables of the optional modules gets them for the session, which is no
// change of the user's: the file is left as it was when the catalogue closes unsaved.
TEST_F(CatalogModelTest, AnOpenThatChangesNothingLeavesTheCatalogueUnmodified)
{
    const auto bytesOf = [](const std::wstring& path) {
        std::ifstream in(std::filesystem::path(path), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::wstring bare = MakeCatalogFile("bare.vqdb");
    const std::wstring whole = dir.WPath("whole.vqdb");
    ASSERT_EQ(model->CreateCatalog(whole), S_OK);
    ASSERT_EQ(model->GetCatalog()->Save(), S_OK);
    ASSERT_EQ(model->CloseCatalog(), S_OK);
    const std::wstring elsewhere = dir.WPath("elsewhere.vqdb");
    std::filesystem::copy_file(std::filesystem::path(whole), std::filesystem::path(elsewhere));
    InstallationKey otherKey{};
    otherKey.fill(0x5A);
    ASSERT_EQ(qbtest::SealStoredIndexSums(elsewhere, otherKey), S_OK);
    for (const std::wstring& path : {bare, whole, elsewhere}) {
        SCOPED_TRACE(qbwin::WideToUtf8(path));
        const std::string before = bytesOf(path);
        ASSERT_EQ(model->OpenCatalog(path), S_OK);
        EXPECT_FALSE(model->IsModified());
        if (path != bare) {
            EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(path + L"-journal")));
        }
        ASSERT_EQ(model->CloseCatalog(), S_OK);
        EXPECT_TRUE(bytesOf(path) == before);
    }
}
