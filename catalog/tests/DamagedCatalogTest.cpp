// Damaged catalogue files, made from a small real one: each is opened, checked, repaired
// when the check asks for it, walked, searched, saved and closed the way the program does,
// in a child process with a time limit, so that a crash or a hang fails only its own case.
#include "catalog/appstorage/CVQCatModuleAppStgI.h"
#include "catalog/bookmarks/CCatModuleI.h"
#include "catalog/module/CatalogCodes.h"
#include "catalog/module/CatalogGuids.h"
#include "catalog/notes/CVQCatModuleISNotesImpl.h"
#include "catalog/previews/CCatModuleI.h"
#include "catalog/repair/CCmdRepairCatalogImpl.h"
#include "catalog/repair/CatalogRepair.h"
#include "catalog/search/CVQCatModuleISSearchImpl.h"
#include "catalog/catalog/CatalogItemRoots.h"
#include "catalog/workspace/CSSLayout12Impl.h"
#include "core/files/CVQFileMemImpl.h"
#include "core/process/VQChildProcess.h"
#include "core/resources/VQResources.h"
#include "database/sqlite/SQLiteFileCheck.h"
#include "fulltext/service/CVQSearchEngine.h"
#include "model/attrinfo/AttrInfoRegistration.h"
#include "model/categories/CISCtgIconHelper.h"
#include "model/helpers/ISAttrHelpers.h"
#include "model/walkers/CVQHorISTreeWalkerImpl.h"
#include "platform/win/StrConv.h"
#include "testsupport/database/DbTestSupport.h"
#include "testsupport/ScopedTempDir.h"
#include "testsupport/catalog/ItemCatalogFixture.h"
#include "testsupport/catalog/StoredFileBytes.h"
#include "testsupport/catalog/StoredIndexSums.h"
#include "testsupport/fulltext/FullTextTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <sstream>

#include <unistd.h>

namespace {

// The disc root, a folder, three files and a virtual folder, the last item made (the
// damage of one item's stored groups is done to it), and the bookmark folders' root.
constexpr int kItems = 7;

// The optional modules the program loads into every catalogue it opens, in its order.
const GUID* const kProgramModules[] = {&GUID_CM_AppStg,  &GUID_CM_ISNotes,   &GUID_CM_ISMediaReader,
                                       &GUID_CM_ISPreview, &GUID_CM_ISFTIndex, &GUID_CM_ISBkmFolders};

// The repair a case needs: none, the quick one the open runs, or the full one asked after it.
enum ERepair { kNoRepair, kQuickRepair, kFullRepair };

// What one case's child found, written to a file for the parent.
struct SOutcome {
    bool ran = false;
    HRESULT open = E_FAIL;
    std::size_t problems = 0;
    int repair = kNoRepair; // the repair that ran last
    bool repaired = false;
    int items = 0;
    HRESULT search = E_FAIL;
    int noteHits = -1;
    int nameHits = -1;
    HRESULT save = E_FAIL;
    int problemsAfter = -1;
    // The files in the application storage's "scanprofiles" after the repair.
    int stored = -1;
    // The names in the folder of recovered items, in its order ("; " between them).
    std::string recovered;
    // What the check said (its findings, one per line), as the user is told.
    std::string told;
};

std::string Encode(const SOutcome& o)
{
    std::ostringstream out;
    out << o.open << ' ' << o.problems << ' ' << o.repair << ' ' << o.repaired << ' ' << o.items << ' ' << o.search
        << ' ' << o.noteHits << ' ' << o.nameHits << ' ' << o.save << ' ' << o.problemsAfter << ' ' << o.stored << '\n'
        << o.recovered << '\n' << o.told;
    return out.str();
}

SOutcome Decode(const std::string& text)
{
    SOutcome o;
    std::istringstream in(text);
    in >> o.open >> o.problems >> o.repair >> o.repaired >> o.items >> o.search >> o.noteHits >> o.nameHits >>
        o.save >> o.problemsAfter >> o.stored;
    o.ran = static_cast<bool>(in);
    in.ignore(1);
    std::getline(in, o.recovered);
    o.told.assign(std::istreambuf_iterator<char>(in), {});
    return o;
}

int Hits(const std::wstring& word, const std::wstring& fields, HRESULT& hr)
{
    std::set<std::uint64_t> found;
    hr = CVQSearchEngine::Instance().SearchAll(fttest::TextQuery(word, fields), nullptr, found);
    return SUCCEEDED(hr) ? static_cast<int>(found.size()) : -1;
}

// The program's way with a catalogue file, as far as the engine goes.
SOutcome UseCatalogue(const std::wstring& path)
{
    SOutcome o;
    CVQCatalogPtr catalog;
    o.open = CVQCatalog::Open(path, catalog);
    if (FAILED(o.open)) {
        o.told = qbwin::WideToUtf8(CVQErrorGlobal::Snapshot().GetDescription());
        return o;
    }
    for (const GUID* module : kProgramModules)
        catalog->LoadModule(*module);
    std::vector<SRepairProblem> problems;
    const HRESULT checked = CheckCatalogForRepair(*catalog, problems);
    o.problems = FAILED(checked) ? 1000 : problems.size();
    for (const SRepairProblem& problem : problems)
        o.told += (o.told.empty() ? "" : "\n") + qbwin::WideToUtf8(problem.text);
    if (o.problems > 0) {
        o.repair = kQuickRepair;
        o.repaired = SUCCEEDED(RepairCatalogProblems(*catalog, 0));
    }
    if (o.problems > 0 && !o.repaired) {
        o.repair = kFullRepair;
        o.repaired = std::make_shared<CCmdRepairCatalogImpl>(catalog)->Execute(nullptr);
    }
    try {
        for (const CVQISPtr& root : GetCatalogRootItems(*catalog->GetISModule())) {
            CVQHorISTreeWalkerImpl walker;
            walker.Start(root, false);
            for (CVQISPtr item = walker.GetNext(); item; item = walker.GetNext()) {
                ++o.items;
                std::wstring name;
                if (FindISStringAttr(item, L"SDAAls", name) && name == L"Recovered items") {
                    for (ULONGLONG child : item->GetChildIDs()) {
                        CVQISPtr kept;
                        std::wstring keptName = L"?";
                        if (SUCCEEDED(catalog->GetISModule()->GetIS(child, kept)))
                            FindISStringAttr(kept, L"SDAAls", keptName);
                        o.recovered += (o.recovered.empty() ? "" : "; ") + qbwin::WideToUtf8(keptName);
                    }
                }
            }
        }
    } catch (const CVQError&) {
        o.items = -o.items - 1;
    }
    if (CVQCatModulePtr module; catalog->GetModule(GUID_CM_AppStg, &module)) {
        std::shared_ptr<CVQStorageI> profiles;
        auto storage = VQQueryInterface<CVQCatModuleAppStgI>(module, IID_CVQCatModuleAppStgI);
        if (storage && SUCCEEDED(storage->OpenStorage(L"scanprofiles", profiles))) {
            SElementInfoExList elements;
            profiles->GetElementsInfo(0, elements);
            o.stored = static_cast<int>(elements.size());
        }
    }
    HRESULT names = S_OK;
    o.noteHits = Hits(L"harbour", L"IS_NOTE_BODY", o.search);
    o.nameHits = Hits(L"lighthouse", L"SDAAls;SDADesc", names);
    if (SUCCEEDED(o.search))
        o.search = names;
    o.save = catalog->Save();
    problems.clear();
    o.problemsAfter = FAILED(CheckCatalogForRepair(*catalog, problems)) ? 1000 : static_cast<int>(problems.size());
    catalog->Close();
    return o;
}

std::string IntegrityOf(const std::wstring& path)
{
    sqlite3* db = nullptr;
    std::string answer = "cannot open";
    if (sqlite3_open_v2(qbwin::WideToUtf8(path).c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, "pragma integrity_check", -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW)
            answer = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return answer;
}

std::int64_t Scalar(const std::string& file, const char* sql)
{
    sqlite3* db = nullptr;
    std::int64_t value = -1;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK && sqlite3_step(statement) == SQLITE_ROW)
            value = sqlite3_column_int64(statement, 0);
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return value;
}

void Exec(sqlite3* db, const std::string& sql)
{
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << sql << ": " << (error ? error : "");
    sqlite3_free(error);
}

// Changes the stored child list of the row the query names.
void ChangeChildList(sqlite3* db, const char* rowQuery, const std::function<void(std::vector<std::uint64_t>&)>& change)
{
    sqlite3_stmt* read = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, (std::string("select ID_IS, BIN_Children from tblISData where ID_IS=(") +
                                      rowQuery + ")").c_str(),
                                 -1, &read, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_step(read), SQLITE_ROW) << rowQuery;
    const std::int64_t row = sqlite3_column_int64(read, 0);
    const auto* bytes = static_cast<const unsigned char*>(sqlite3_column_blob(read, 1));
    const int size = sqlite3_column_bytes(read, 1);
    ASSERT_GE(size, 8);
    std::vector<std::uint64_t> ids((static_cast<std::size_t>(size) - 8) / 8);
    std::memcpy(ids.data(), bytes + 8, ids.size() * 8);
    std::string head(reinterpret_cast<const char*>(bytes), 4);
    sqlite3_finalize(read);
    change(ids);
    const std::uint32_t length = static_cast<std::uint32_t>(ids.size() * 8);
    std::string blob = head + std::string(reinterpret_cast<const char*>(&length), 4) +
                       std::string(reinterpret_cast<const char*>(ids.data()), ids.size() * 8);
    sqlite3_stmt* write = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "update tblISData set BIN_Children=?1 where ID_IS=?2", -1, &write, nullptr), SQLITE_OK);
    sqlite3_bind_blob(write, 1, blob.data(), static_cast<int>(blob.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int64(write, 2, row);
    EXPECT_EQ(sqlite3_step(write), SQLITE_DONE);
    sqlite3_finalize(write);
}

// Changes the stored attribute data of the row the query names.
void ChangeAttrData(sqlite3* db, const char* rowQuery, const std::function<void(std::string&)>& change)
{
    sqlite3_stmt* read = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, (std::string("select ID_IS, BIN_AttrData from tblISData where ID_IS=(") +
                                      rowQuery + ")").c_str(),
                                 -1, &read, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_step(read), SQLITE_ROW) << rowQuery;
    const std::int64_t row = sqlite3_column_int64(read, 0);
    std::string bytes(static_cast<const char*>(sqlite3_column_blob(read, 1)),
                      static_cast<std::size_t>(sqlite3_column_bytes(read, 1)));
    sqlite3_finalize(read);
    ASSERT_GE(bytes.size(), 12u);
    change(bytes);
    sqlite3_stmt* write = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "update tblISData set BIN_AttrData=?1 where ID_IS=?2", -1, &write, nullptr), SQLITE_OK);
    sqlite3_bind_blob(write, 1, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int64(write, 2, row);
    EXPECT_EQ(sqlite3_step(write), SQLITE_DONE);
    sqlite3_finalize(write);
}

std::uint32_t Le32(const std::string& bytes, std::size_t at)
{
    std::uint32_t value = 0;
    std::memcpy(&value, bytes.data() + at, 4);
    return value;
}

void PutLe32(std::string& bytes, std::size_t at, std::uint32_t value) { std::memcpy(bytes.data() + at, &value, 4); }

std::function<void(const std::wstring&)> OnDatabase(const std::function<void(sqlite3*)>& change)
{
    return [change](const std::wstring& path) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(qbwin::WideToUtf8(path).c_str(), &db), SQLITE_OK);
        change(db);
        sqlite3_close(db);
    };
}

// Zeroes the first page of the table or index name (its root page) in the file.
std::function<void(const std::wstring&)> ZeroRootPage(const std::string& name)
{
    return [name](const std::wstring& path) { dbtest::ZeroRootPageOnFile(path, name); };
}

// Zeroes the middle one of the table's pages of the kind ("leaf", "overflow") in the file.
std::function<void(const std::wstring&)> ZeroMiddlePage(const std::string& name, const std::string& kind)
{
    return [name, kind](const std::wstring& path) {
        const std::string file = qbwin::WideToUtf8(path);
        std::vector<std::int64_t> pages;
        std::int64_t size = 0;
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        sqlite3_stmt* q = nullptr;
        if (sqlite3_prepare_v2(db, "select pageno, pgsize from dbstat where name=?1 and pagetype=?2 order by path", -1,
                               &q, nullptr) == SQLITE_OK) {
            sqlite3_bind_text(q, 1, name.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(q, 2, kind.c_str(), -1, SQLITE_TRANSIENT);
            while (sqlite3_step(q) == SQLITE_ROW) {
                pages.push_back(sqlite3_column_int64(q, 0));
                size = sqlite3_column_int64(q, 1);
            }
        }
        sqlite3_finalize(q);
        sqlite3_close(db);
        ASSERT_FALSE(pages.empty()) << name << " has no " << kind << " page";
        std::fstream bytes(file, std::ios::in | std::ios::out | std::ios::binary);
        bytes.seekp((pages[pages.size() / 2] - 1) * size);
        const std::string zeros(static_cast<std::size_t>(size), '\0');
        bytes.write(zeros.data(), static_cast<std::streamsize>(zeros.size()));
        ASSERT_TRUE(bytes.good()) << file;
    };
}

// Gives the table's schema entry the root page of the other table: both read the other's
// pages, and the table's own pages are reached by none.
std::function<void(const std::wstring&)> PointRootPageAt(const std::string& table, const std::string& other)
{
    return OnDatabase([table, other](sqlite3* db) {
        Exec(db, "pragma writable_schema=on");
        Exec(db, "update sqlite_master set rootpage=(select rootpage from sqlite_master where name='" + other +
                     "') where name='" + table + "'");
    });
}

// Swaps the root pages of the two tables' schema entries: each reads the other's rows, every
// page is still used once (SQLite's quick check finds nothing), and only the tables' indexes
// show it.
std::function<void(const std::wstring&)> SwapRootPages(const std::string& table, const std::string& other)
{
    return [table, other](const std::wstring& path) {
        const std::string file = qbwin::WideToUtf8(path);
        const auto root = [&](const std::string& name) {
            return std::to_string(Scalar(file, ("select rootpage from sqlite_master where name='" + name + "'").c_str()));
        };
        // Both read before either is changed: the update's rows would see each other's change.
        const std::string ofTable = root(table), ofOther = root(other);
        OnDatabase([&](sqlite3* db) {
            Exec(db, "pragma writable_schema=on");
            Exec(db, "update sqlite_master set rootpage=case name when '" + table + "' then " + ofOther + " else " +
                         ofTable + " end where name in ('" + table + "', '" + other + "')");
        })(path);
    };
}

// The root of the discs and the folder below it that holds files, and the item made last.
constexpr const char* kRootRow = "select min(ID_IS) from tblISData where ID_Parent is null";
constexpr const char* kFolderRow = "select min(ID_IS) from tblISData where ID_Parent=(select min(ID_IS) from tblISData "
                                   "where ID_Parent is null) and length(BIN_Children)>8";
constexpr const char* kLastRow = "select max(ID_IS) from tblISData";

std::int64_t RowOf(sqlite3* db, const char* query)
{
    std::int64_t id = -1;
    sqlite3_stmt* q = nullptr;
    sqlite3_prepare_v2(db, query, -1, &q, nullptr);
    if (sqlite3_step(q) == SQLITE_ROW)
        id = sqlite3_column_int64(q, 0);
    sqlite3_finalize(q);
    return id;
}

void SetParent(sqlite3* db, std::int64_t row, std::int64_t parent)
{
    Exec(db, "update tblISData set ID_Parent=" + std::to_string(parent) + " where ID_IS=" + std::to_string(row));
}

class DamagedCatalog : public ::testing::Test, public ItemCatalogFixture {
protected:
    DamagedCatalog() : ItemCatalogFixture(std::vector<GUID>{}) {}
    ~DamagedCatalog() override { Close(); }
    static void SetUpTestSuite()
    {
        SetRCDllFolder(QB_DATA_DIR L"/rcdll");
        RegisterISAttributes();
    }
    static void TearDownTestSuite() { SetRCDllFolder(L""); }

    // The small real catalogue with the program's modules: folders, files, a virtual
    // folder, a category, three notes, a preview, a bookmark, and an item deleted after its
    // documents were indexed.
    void MakeCatalogue()
    {
        Create();
        for (const GUID* module : kProgramModules)
            ASSERT_TRUE(LoadedModule<CVQCatModuleI>(*module));
        CVQCatModulePtr module;
        ASSERT_TRUE(Catalog()->GetModule(GUID_CM_ISAttrSrch, &module));
        auto search = std::dynamic_pointer_cast<CVQCatModuleISSearchImpl>(module);
        ASSERT_TRUE(search);
        auto notes = LoadedModule<CVQCatModuleISNotesImpl>(GUID_CM_ISNotes);
        ASSERT_TRUE(notes);
        auto folder = MakeFolder(Root(), L"holiday");
        std::vector<CVQISPtr> items{folder, MakeChild(folder, L"harbour.jpg"), MakeChild(folder, L"lighthouse.jpg"),
                                    MakeChild(Root(), L"list.txt"), MakeFolder(Root(), L"later"),
                                    MakeChild(Root(), L"gone.txt")};
        for (const CVQISPtr& item : items)
            ASSERT_EQ(search->OnISScanned(item, nullptr, nullptr), S_OK);
        // The long note's words make index files larger than a page: the storage table gets
        // overflow pages.
        std::wstring diary;
        for (int word = 0; word < 3000; ++word)
            diary += L"entry" + std::to_wstring(word) + L' ';
        for (const auto& [item, text] : {std::pair{items[1], std::wstring(L"sunset over the harbour")},
                                         {items[3], std::wstring(L"shopping")}, {items[4], diary}}) {
            CVQISNotePtr note;
            ASSERT_TRUE(notes->AddISNote(item->GetID(), note));
            note->SetText(text);
            ASSERT_TRUE(notes->UpdateISNote(note));
        }
        auto categories = Catalog()->GetCategoriesModule();
        auto category = categories->AddCategory(L"Travel", categories->GetRoot());
        ASSERT_TRUE(category);
        CISCtgIconHelper helper(items[2]);
        auto assigned = helper.GetCategories();
        ASSERT_TRUE(assigned->Add(category));
        helper.SetCategories(*assigned);
        auto previews = LoadedModule<VQISPreview::CCatModuleI>(GUID_CM_ISPreview);
        ASSERT_TRUE(previews);
        auto text = std::make_shared<CVQFileMemImpl>();
        text->Write("a rocky coastline", 17);
        const VQISPreview::CISPreviewDataVector preview{
            std::make_shared<VQISPreview::CISPreviewDataFileImpl>(VQISPreview::kPreviewText, text)};
        ASSERT_EQ(previews->SetPreviews(items[3]->GetID(), preview, true), S_OK);
        // A file of the application storage, where the scan profiles live.
        auto appStorage = LoadedModule<CVQCatModuleAppStgI>(GUID_CM_AppStg);
        ASSERT_TRUE(appStorage);
        std::shared_ptr<CVQStorageI> profiles;
        ASSERT_EQ(appStorage->OpenStorage(L"scanprofiles", profiles), S_OK);
        std::shared_ptr<CVQFileI> profile;
        ASSERT_EQ(profiles->CreateFile(L"profile", VQSTG_ACCESS_WRITE, VQSTG_CREATE_ALWAYS, profile), S_OK);
        profile->Write("a profile", 9);
        profile->Close();
        auto bookmarks = LoadedModule<VQBkmFolders::CCatModuleI>(GUID_CM_ISBkmFolders);
        ASSERT_TRUE(bookmarks);
        CVQISPtr bookmarkRoot;
        ASSERT_EQ(bookmarks->GetRootFolder(bookmarkRoot), S_OK);
        ASSERT_EQ(bookmarks->AddItems(bookmarkRoot->GetID(), {items[2]->GetID()}), S_OK);
        Save();
        std::vector<ULONGLONG> gone{items.back()->GetID()};
        ASSERT_EQ(Module()->DeleteIS(gone), S_OK);
        Save();
        Close();
    }

    // A copy of the catalogue, damaged by the case, used in a child process.
    SOutcome RunCase(const std::string& name, const std::function<void(const std::wstring&)>& damage)
    {
        const std::wstring path = m_cases.WPath(name + ".vqdb");
        std::filesystem::copy_file(qbwin::WideToUtf8(Path()), qbwin::WideToUtf8(path));
        damage(path);
        std::filesystem::copy_file(qbwin::WideToUtf8(path), qbwin::WideToUtf8(path) + ".as-damaged");
        const std::string report = qbwin::WideToUtf8(path) + ".outcome";
        std::filesystem::remove(report);
        const SChildResult child = RunInChildProcess(
            [&] {
                const SOutcome outcome = UseCatalogue(path);
                std::ofstream(report) << Encode(outcome);
                return 0;
            },
            SChildLimits{std::chrono::seconds(60), std::size_t{2} << 30});
        EXPECT_TRUE(child.Succeeded()) << name << ": the child ended " << static_cast<int>(child.end) << " ("
                                       << child.status << ")";
        std::ifstream in(report);
        return Decode(std::string(std::istreambuf_iterator<char>(in), {}));
    }

    ScopedTempDir m_cases;
};

TEST_F(DamagedCatalog, EveryDamageIsRefusedOrFoundAndRepairedWithoutLosingWhatIsReadable)
{
    MakeCatalogue();
    const auto notesBefore = QueryFileScalar("select count(*) from tblCM_ISNotes_Data");
    const auto categoriesBefore = QueryFileScalar("select count(*) from tblCategories");
    const auto previewsBefore = QueryFileScalar("select count(*) from tblCM_ISPreview_Data");
    const auto bookmarksBefore = QueryFileScalar("select count(*) from tblCM_ISBkmFolders_Data");
    ASSERT_EQ(notesBefore, 3);
    ASSERT_EQ(previewsBefore, 1);
    ASSERT_EQ(bookmarksBefore, 1);

    const auto flip = [](const std::string& suffix) {
        return OnDatabase([suffix](sqlite3* db) { qbtest::TurnOverStoredFileBytes(db, suffix); });
    };
    struct Case {
        const char* name;
        std::function<void(const std::wstring&)> damage;
        bool opens;
        ERepair repair; // what the check's findings need
        int items;      // items the walk reaches after the repair
        // Damage of the file's pages: mended in place, a copy of the damaged file kept.
        bool pages = false;
        // The table whose rows the damage took (its only page zeroed).
        const char* lost = nullptr;
        // The categories table reads another table's pages: its own rows are only in the
        // kept copy.
        bool categoriesMisread = false;
        // Tables read each other's rows and one of them has no index to tell its pages by:
        // the repair refuses, the file stays exactly as found and its saves are refused.
        bool unmendable = false;
        // What the check tells the user (a part of it), and the names kept in the folder of
        // recovered items (a pattern).
        const char* told = nullptr;
        const char* recovered = "";
        // Refused at the open: what the user is told starts so.
        const char* refusedAs = "The file is damaged";
        int stored = 1;
    };
    const auto unreadableLast = [](std::function<void(std::string&)> change) {
        return OnDatabase([change](sqlite3* db) { ChangeAttrData(db, kLastRow, change); });
    };
    const std::vector<Case> cases = {
        {"intact", [](const std::wstring&) {}, true, kNoRepair, kItems},
        {"terms dictionary", flip(".tis"), true, kFullRepair, kItems},
        {"terms index", flip(".tii"), true, kFullRepair, kItems},
        {"frequencies", flip(".frq"), true, kFullRepair, kItems},
        {"positions", flip(".prx"), true, kFullRepair, kItems},
        {"stored fields", flip(".fdt"), true, kFullRepair, kItems},
        {"stored-field index", flip(".fdx"), true, kFullRepair, kItems},
        {"field names", flip(".fnm"), true, kFullRepair, kItems},
        {"norms", flip(".nrm"), true, kFullRepair, kItems},
        {"deleted documents", flip(".del"), true, kFullRepair, kItems},
        {"segments file", flip("segments_%"), true, kFullRepair, kItems},
        {"checksum record", flip("IdxSums0"), true, kFullRepair, kItems},
        {"index without checksums",
         OnDatabase([](sqlite3* db) { Exec(db, "delete from tblCMStorage where STR_Title like 'IdxSums%'"); }), true,
         kNoRepair, kItems},
        {"index without checksums and a damaged terms dictionary",
         OnDatabase([](sqlite3* db) {
             Exec(db, "delete from tblCMStorage where STR_Title like 'IdxSums%'");
             qbtest::TurnOverStoredFileBytes(db, ".tis");
         }),
         true, kFullRepair, kItems},
        // The item tree's damage is mended by the quick repair, whichever modules are loaded.
        {"a child listed twice",
         OnDatabase([](sqlite3* db) { ChangeChildList(db, kRootRow, [](auto& ids) { ids.push_back(ids.front()); }); }),
         true, kQuickRepair, kItems},
        {"a child list naming the root (a loop)",
         OnDatabase([](sqlite3* db) {
             std::int64_t root = -1;
             sqlite3_stmt* q = nullptr;
             sqlite3_prepare_v2(db, kRootRow, -1, &q, nullptr);
             if (sqlite3_step(q) == SQLITE_ROW)
                 root = sqlite3_column_int64(q, 0);
             sqlite3_finalize(q);
             ChangeChildList(db, kFolderRow, [root](auto& ids) { ids.push_back(static_cast<std::uint64_t>(root)); });
         }),
         true, kQuickRepair, kItems},
        {"a child id without a row",
         OnDatabase([](sqlite3* db) { ChangeChildList(db, kFolderRow, [](auto& ids) { ids.push_back(100000); }); }),
         true, kQuickRepair, kItems},
        // An item whose data does not load is counted, and kept with a name made from what
        // can be read in the folder of recovered items (one more item).
        {.name = "a group of an unknown kind",
         .damage = unreadableLast([](std::string& bytes) { bytes[8] = '\x63'; }),
         .opens = true,
         .repair = kQuickRepair,
         .items = kItems + 1,
         .told = "1 items cannot be read",
         .recovered = "Item [0-9]+ \\(could not be read\\)"},
        {.name = "a group of a huge length",
         .damage = unreadableLast([](std::string& bytes) { PutLe32(bytes, 4, 0xFFFFFFF0u); }),
         .opens = true,
         .repair = kQuickRepair,
         .items = kItems + 1,
         .told = "1 items cannot be read",
         .recovered = "Item [0-9]+ \\(could not be read\\)"},
        {.name = "a value of a huge size",
         .damage = unreadableLast([](std::string& bytes) {
             // The last length word of the first group's block is that of its last value of a
             // size of its own.
             const std::size_t end = 8 + Le32(bytes, 4);
             ASSERT_LE(end, bytes.size());
             PutLe32(bytes, end - 4, 0x7FFFFFF0u);
         }),
         .opens = true,
         .repair = kQuickRepair,
         .items = kItems + 1,
         .told = "1 items cannot be read",
         .recovered = "Item [0-9]+ \\(could not be read\\)"},
        // Two items that are each other's parent, one of them still listed by its folder: both
        // are given back to the folder's tree, nothing is lost.
        {.name = "a parent loop with a listed child",
         .damage = OnDatabase([](sqlite3* db) {
             const std::int64_t folder = RowOf(db, kFolderRow);
             std::vector<std::uint64_t> listed;
             ChangeChildList(db, kFolderRow, [&](auto& ids) {
                 listed = ids;
                 ids.resize(1);
             });
             ASSERT_EQ(listed.size(), 2u) << folder;
             SetParent(db, static_cast<std::int64_t>(listed[0]), static_cast<std::int64_t>(listed[1]));
             SetParent(db, static_cast<std::int64_t>(listed[1]), static_cast<std::int64_t>(listed[0]));
         }),
         .opens = true,
         .repair = kQuickRepair,
         .items = kItems,
         .told = "2 items cannot be reached from a root"},
        // The same loop that no folder lists any more: both are kept in the folder of
        // recovered items, the one that closed the loop on top.
        {.name = "a parent loop listed by no folder",
         .damage = OnDatabase([](sqlite3* db) {
             std::vector<std::uint64_t> listed;
             ChangeChildList(db, kFolderRow, [&](auto& ids) {
                 listed = ids;
                 ids.clear();
             });
             ASSERT_EQ(listed.size(), 2u);
             SetParent(db, static_cast<std::int64_t>(listed[0]), static_cast<std::int64_t>(listed[1]));
             SetParent(db, static_cast<std::int64_t>(listed[1]), static_cast<std::int64_t>(listed[0]));
         }),
         .opens = true,
         .repair = kQuickRepair,
         .items = kItems + 1,
         .told = "2 items cannot be reached from a root",
         .recovered = "lighthouse.jpg"},
        {"zeroed page of the notes table", ZeroRootPage("tblCM_ISNotes_Data"), true, kFullRepair, kItems, true,
         "tblCM_ISNotes_Data"},
        {"zeroed page of the notes index", ZeroRootPage("IDX_ISNOTES_ID_IS"), true, kFullRepair, kItems, true},
        {"zeroed leaf of the storage table", ZeroMiddlePage("tblCMStorage", "leaf"), true, kFullRepair, kItems, true},
        // Part of an index file lost: its checksum tells, and the index is made again.
        {"zeroed overflow page of the storage table", ZeroMiddlePage("tblCMStorage", "overflow"), true, kFullRepair,
         kItems},
        {"zeroed page of the media-reader sessions", ZeroRootPage("tblCM_ISMediaReader_Sessions"), true, kFullRepair,
         kItems, true},
        {"zeroed page of the media-reader entries", ZeroRootPage("tblCM_ISMediaReader_Data"), true, kFullRepair, kItems,
         true},
        {"zeroed page of the preview table", ZeroRootPage("tblCM_ISPreview_Data"), true, kFullRepair, kItems, true,
         "tblCM_ISPreview_Data"},
        {"zeroed page of the bookmark table", ZeroRootPage("tblCM_ISBkmFolders_Data"), true, kFullRepair, kItems, true,
         "tblCM_ISBkmFolders_Data"},
        {"zeroed page of the storage's parent index", ZeroRootPage("IDX_ID_Parent"), false, kNoRepair, 0},
        {"zeroed page of the categories table", ZeroRootPage("tblCategories"), false, kNoRepair, 0},
        {"the categories table's entry naming the notes table's root page",
         PointRootPageAt("tblCategories", "tblCM_ISNotes_Data"), true, kFullRepair, kItems, true, nullptr, true},
        // Mended: each table is given its own pages back, told by its indexes.
        {"the notes and preview tables' root pages swapped", SwapRootPages("tblCM_ISNotes_Data", "tblCM_ISPreview_Data"),
         true, kFullRepair, kItems, true},
        // The media-reader sessions have no index to tell their pages by.
        {"the notes and media-reader sessions tables' root pages swapped",
         SwapRootPages("tblCM_ISNotes_Data", "tblCM_ISMediaReader_Sessions"), true, kFullRepair, kItems, false, nullptr,
         false, true},
        // The scan profiles' storage is its own parent: hidden, until the repair puts it back.
        {.name = "a loop in the application storage",
         .damage = OnDatabase([](sqlite3* db) {
             Exec(db, "update tblCMStorage set ID_Parent = rowid where STR_Title = 'scanprofiles'");
         }),
         .opens = true,
         .repair = kQuickRepair,
         .items = kItems,
         .told = "The storage inside the catalog is damaged: 2 of its parts (such as the scan profiles) cannot be "
                 "reached."},
        // Called damaged, not "no catalogue": what it holds can still be copied.
        {.name = "truncated file",
         .damage = [](const std::wstring& path) { std::filesystem::resize_file(qbwin::WideToUtf8(path), 3000); },
         .opens = false,
         .repair = kNoRepair,
         .items = 0,
         .refusedAs = "The file is damaged: it ends early (3000 of "},
        {.name = "truncated file, past its first pages",
         .damage = [](const std::wstring& path) {
             const std::string file = qbwin::WideToUtf8(path);
             std::filesystem::resize_file(file, std::filesystem::file_size(file) / 2);
         },
         .opens = false,
         .repair = kNoRepair,
         .items = 0,
         .refusedAs = "The file is damaged: it ends early ("},
        // The item table reads the notes' pages and the notes the items': the check of the
        // items cannot run; the full repair gives both their own pages back.
        {.name = "the item and notes tables' root pages swapped",
         .damage = SwapRootPages("tblISData", "tblCM_ISNotes_Data"),
         .opens = true,
         .repair = kFullRepair,
         .items = kItems,
         .pages = true,
         .told = "The file is damaged"},
    };
    const auto bytesOf = [](const std::string& name) {
        std::ifstream in(name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SOutcome o = RunCase(c.name, c.damage);
        ASSERT_TRUE(o.ran);
        EXPECT_EQ(SUCCEEDED(o.open), c.opens) << std::hex << o.open;
        if (!c.opens) {
            EXPECT_EQ(o.open, VQ_E_CAT_DAMAGED) << std::hex << o.open;
            EXPECT_EQ(o.told.rfind(c.refusedAs, 0), 0u) << o.told;
            continue;
        }
        EXPECT_EQ(o.problems > 0, c.repair != kNoRepair) << o.problems;
        EXPECT_EQ(o.repair, c.repair);
        const std::wstring path = m_cases.WPath(std::string(c.name) + ".vqdb");
        const std::string file = qbwin::WideToUtf8(path);
        EXPECT_EQ(o.repaired, c.repair != kNoRepair && !c.unmendable);
        EXPECT_EQ(o.items, c.items);
        if (c.told) {
            EXPECT_NE(o.told.find(c.told), std::string::npos) << o.told;
        }
        EXPECT_THAT(o.recovered, ::testing::MatchesRegex(c.recovered));
        EXPECT_EQ(o.stored, c.stored);
        EXPECT_EQ(o.search, S_OK) << std::hex << o.search;
        const bool notesLost = c.lost && std::string(c.lost) == "tblCM_ISNotes_Data";
        // Notes whose table reads another table's rows are not found while the file stays so.
        EXPECT_EQ(o.noteHits, notesLost || c.unmendable ? 0 : 1);
        EXPECT_EQ(o.nameHits, 1);
        if (c.unmendable) {
            EXPECT_EQ(o.save, VQ_E_CAT_DAMAGED) << std::hex << o.save;
            EXPECT_GT(o.problemsAfter, 0);
            EXPECT_NE(IntegrityOf(path), "ok");
            EXPECT_TRUE(bytesOf(file) == bytesOf(file + ".as-damaged")) << "the damaged file was written over";
            continue;
        }
        EXPECT_EQ(o.save, S_OK) << std::hex << o.save;
        EXPECT_EQ(o.problemsAfter, 0);
        EXPECT_EQ(IntegrityOf(path), "ok");
        // Every readable row is kept: each note of an item, each category by its name.
        const auto rows = [&](const std::string& table, const std::string& where = "1") {
            return Scalar(file, ("select count(*) from " + table + " where " + where).c_str());
        };
        const auto before = [&](const char* table, std::int64_t count) {
            return c.lost && std::string(c.lost) == table ? 0 : count;
        };
        EXPECT_EQ(rows("tblCM_ISNotes_Data", "ID_IS in (select ID_IS from tblISData)"),
                  before("tblCM_ISNotes_Data", notesBefore));
        EXPECT_EQ(rows("tblCM_ISNotes_Data"), before("tblCM_ISNotes_Data", notesBefore));
        if (!c.categoriesMisread) {
            EXPECT_EQ(rows("tblCategories", "STR_Text = 'Travel'"), 1);
            EXPECT_EQ(rows("tblCategories"), categoriesBefore);
        }
        EXPECT_EQ(rows("tblCM_ISPreview_Data"), before("tblCM_ISPreview_Data", previewsBefore));
        EXPECT_EQ(rows("tblCM_ISBkmFolders_Data"), before("tblCM_ISBkmFolders_Data", bookmarksBefore));
        // The damaged file is kept beside the mended one, exactly as it was found.
        std::vector<std::string> kept;
        for (const auto& entry : std::filesystem::directory_iterator(m_cases.Path()))
            if (entry.path().filename().string().rfind(std::string(c.name) + ".vqdb.damaged-", 0) == 0)
                kept.push_back(entry.path().string());
        ASSERT_EQ(kept.size(), c.pages ? 1u : 0u);
        if (c.pages) {
            EXPECT_TRUE(bytesOf(kept[0]) == bytesOf(file + ".as-damaged")) << "the kept copy is not the damaged file";
        }
    }
}

// Index files changed on purpose, with checksum records made again to agree with them (as
// anyone can who changed them, except for this installation's key): each index of the
// catalogue and each kind of its files. The index is read through by the helper process,
// which finds what is wrong without harm to the program; the user is told that the index is
// damaged, and the full repair builds it again from what it indexes, keeping every item,
// note, category, preview and bookmark. An index sealed by another installation whose files
// are whole is read through and trusted as it stands.
TEST_F(DamagedCatalog, CraftedIndexFilesWithTheirSumsMadeAgainAreReadThroughNotTrusted)
{
    MakeCatalogue();
    const auto notesBefore = QueryFileScalar("select count(*) from tblCM_ISNotes_Data");
    const auto categoriesBefore = QueryFileScalar("select count(*) from tblCategories");
    InstallationKey elsewhere{};
    elsewhere.fill(0x5A);
    struct SIndex {
        const char* what;
        GUID dataSource;
        const char* told;
        // Its kinds of files (the other indexes have no deleted documents).
        bool deletions;
    };
    const SIndex indexes[] = {
        {"item index", GUID_DS_ISAttrSrch, "The search index is damaged.", true},
        {"notes index", GUID_DS_ISNotesIndex, "The index of the notes is damaged.", false},
        {"preview index", GUID_DS_ISPreviewIndex, "The index of the previews' texts is damaged.", false},
    };
    const auto head = [](std::string& bytes) {
        for (std::size_t i = 0; i < 4 && i < bytes.size(); ++i)
            bytes[i] = '\xFF';
    };
    const auto cut = [](std::string& bytes) { bytes.resize(bytes.size() / 2); };
    struct SDamage {
        const char* what;
        const char* suffix;
        std::function<void(std::string&)> change;
    };
    // The head of each kind of file, and the files a search reads most cut in half (the first
    // bytes of the norms are never read: they are cut instead).
    const std::vector<SDamage> damages = {
        {"segments file, head", "segments_%", head}, {"field names, head", ".fnm", head},
        {"terms dictionary, head", ".tis", head},    {"terms dictionary, cut in half", ".tis", cut},
        {"terms index, head", ".tii", head},         {"terms index, cut in half", ".tii", cut},
        {"frequencies, head", ".frq", head},         {"frequencies, cut in half", ".frq", cut},
        {"positions, head", ".prx", head},           {"positions, cut in half", ".prx", cut},
        {"stored fields, head", ".fdt", head},       {"stored fields, cut in half", ".fdt", cut},
        {"stored-field index, head", ".fdx", head},  {"norms, cut in half", ".nrm", cut},
        {"deleted documents, head", ".del", head},
    };
    for (const SIndex& index : indexes) {
        const std::string storage = qbwin::WideToUtf8(CSSLayout12Impl::MakeStorageName(index.dataSource));
        for (const SDamage& damage : damages) {
            if (std::string(damage.suffix) == ".del" && !index.deletions)
                continue;
            const std::string name = std::string(index.what) + ", " + damage.what;
            SCOPED_TRACE(name);
            const SOutcome o = RunCase(name, [&](const std::wstring& path) {
                OnDatabase([&](sqlite3* db) { qbtest::ChangeStoredFileBytes(db, damage.suffix, storage, damage.change); })(
                    path);
                ASSERT_EQ(qbtest::SealStoredIndexSums(path, elsewhere), S_OK);
            });
            ASSERT_TRUE(o.ran);
            EXPECT_EQ(o.open, S_OK) << std::hex << o.open;
            EXPECT_EQ(o.told, index.told);
            EXPECT_EQ(o.repair, kFullRepair);
            EXPECT_TRUE(o.repaired);
            EXPECT_EQ(o.items, kItems);
            EXPECT_EQ(o.search, S_OK) << std::hex << o.search;
            EXPECT_EQ(o.noteHits, 1);
            EXPECT_EQ(o.nameHits, 1);
            EXPECT_EQ(o.save, S_OK) << std::hex << o.save;
            EXPECT_EQ(o.problemsAfter, 0);
            const std::string file = qbwin::WideToUtf8(m_cases.WPath(name + ".vqdb"));
            EXPECT_EQ(Scalar(file, "select count(*) from tblCM_ISNotes_Data"), notesBefore);
            EXPECT_EQ(Scalar(file, "select count(*) from tblCategories"), categoriesBefore);
            EXPECT_EQ(Scalar(file, "select count(*) from tblCM_ISPreview_Data"), 1);
            EXPECT_EQ(Scalar(file, "select count(*) from tblCM_ISBkmFolders_Data"), 1);
        }
    }
    // Whole files sealed elsewhere: read through, trusted, found, and sealed with this
    // installation's key at the save.
    const SOutcome o = RunCase("sealed elsewhere", [&](const std::wstring& path) {
        ASSERT_EQ(qbtest::SealStoredIndexSums(path, elsewhere), S_OK);
    });
    ASSERT_TRUE(o.ran);
    EXPECT_EQ(o.problems, 0u) << o.told;
    EXPECT_EQ(o.noteHits, 1);
    EXPECT_EQ(o.nameHits, 1);
    EXPECT_EQ(o.save, S_OK) << std::hex << o.save;
    // Saved here, the records are this installation's: a copy sealed elsewhere again with
    // changed files would be read through again, this one is not (its record verifies).
    const std::wstring saved = m_cases.WPath("sealed elsewhere.vqdb");
    for (const auto& [dataSource, kind] : qbtest::kStoredSearchIndexes) {
        RKDB::CDBEngineSQLiteImpl engine;
        auto connection = engine.CreateConnection();
        ASSERT_EQ(connection->Open(saved), S_OK);
        RKIdx::SIndexOpenInfo info;
        if (OpenStoredModuleIndex(connection, CSSLayout12Impl::MakeStorageName(dataSource), SearchIndexSumsName(kind),
                                  info) == S_FALSE)
            continue;
        RKIdx::CIndexFileSums sums(info.storage, info.sumsStorage, info.sumsName);
        EXPECT_EQ(sums.Load(), S_OK) << kind;
        EXPECT_TRUE(sums.IsTrusted()) << kind;
    }
}

// A catalogue that cannot be written opens read-only and says why; changes to its item tree
// and its saves are refused at once, not accepted and lost at the save; it is read and
// searched as any other, and the file is left exactly as it was.
TEST_F(DamagedCatalog, AFileThatCannotBeWrittenOpensReadOnlyAndRefusesChanges)
{
    MakeCatalogue();
    // This user may not write the file nor its folder (the superuser may write anything:
    // the child gives that up first).
    ScopedTempDir shared;
    std::filesystem::permissions(shared.Path(), std::filesystem::perms(0755));
    const std::filesystem::path file = shared.Path() / "read-only.vqdb";
    std::filesystem::copy_file(qbwin::WideToUtf8(Path()), file);
    std::filesystem::permissions(file, std::filesystem::perms(0444));
    const auto bytesOf = [](const std::filesystem::path& name) {
        std::ifstream in(name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::string before = bytesOf(file);
    const std::string report = (m_cases.Path() / "read-only.outcome").string();
    std::filesystem::permissions(m_cases.Path(), std::filesystem::perms(0777));
    const SChildResult child = RunInChildProcess(
        [&] {
            if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
                return 3;
            std::ofstream out(report);
            CVQCatalogPtr catalog;
            out << (CVQCatalog::Open(qbwin::Utf8ToWide(file.string()), catalog) == S_OK) << '\n';
            if (!catalog)
                return 0;
            out << catalog->IsReadOnly() << '\n' << qbwin::WideToUtf8(catalog->GetReadOnlyReason()) << '\n';
            CVQISPtr root, made;
            catalog->GetISModule()->GetRootIS(CVQCatalog::kRootKindDiscs, root);
            out << std::hex << catalog->GetISModule()->CreateIS(made) << '\n';
            out << qbwin::WideToUtf8(CVQErrorGlobal::Snapshot().GetDescription()) << '\n';
            out << catalog->Save() << '\n';
            out << qbwin::WideToUtf8(CVQErrorGlobal::Snapshot().GetDescription()) << '\n';
            HRESULT searched = E_FAIL;
            out << std::dec << Hits(L"lighthouse", L"SDAAls;SDADesc", searched) << '\n';
            catalog->Close();
            return 0;
        },
        SChildLimits{std::chrono::seconds(60), std::size_t{2} << 30});
    ASSERT_TRUE(child.Succeeded()) << static_cast<int>(child.end) << " " << child.status;
    std::ifstream in(report);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[0], "1");
    EXPECT_EQ(lines[1], "1");
    EXPECT_EQ(lines[2], "the file may not be written by this user.");
    EXPECT_EQ(lines[3], "80004005");
    EXPECT_EQ(lines[4], "The catalog is read-only: the file may not be written by this user.");
    EXPECT_EQ(lines[5], "80070005");
    EXPECT_EQ(lines[6], "The catalog is read-only: the file may not be written by this user.");
    EXPECT_EQ(lines[7], "1");
    EXPECT_TRUE(bytesOf(file) == before) << "the read-only file was written";
    EXPECT_FALSE(std::filesystem::exists(file.string() + "-journal"));
}

// A file whose storage index or categories table lost its root page is refused as damaged;
// what it still holds is salvaged into a new file, which opens with every item and note
// and with the categories that could be read.
TEST_F(DamagedCatalog, WhatARefusedFileHoldsIsSalvagedIntoANewFile)
{
    MakeCatalogue();
    const auto notesBefore = QueryFileScalar("select count(*) from tblCM_ISNotes_Data");
    const auto categoriesBefore = QueryFileScalar("select count(*) from tblCategories");
    struct SCase {
        const char* name;
        const char* zeroed;
        std::vector<std::wstring> damaged;
        std::int64_t categories;
    };
    const SCase cases[] = {
        {"parent index", "IDX_ID_Parent", {}, categoriesBefore},
        {"categories table", "tblCategories", {L"tblCategories"}, 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::wstring path = m_cases.WPath(std::string(c.name) + ".vqdb");
        const std::wstring salvaged = m_cases.WPath(std::string(c.name) + " salvaged.vqdb");
        std::filesystem::copy_file(qbwin::WideToUtf8(Path()), qbwin::WideToUtf8(path));
        ZeroRootPage(c.zeroed)(path);
        CVQCatalogPtr catalog;
        EXPECT_EQ(CVQCatalog::Open(path, catalog), VQ_E_CAT_DAMAGED);
        std::vector<std::wstring> damaged;
        ASSERT_EQ(RKDB::SalvageDatabaseFile(path, salvaged, damaged), S_OK);
        EXPECT_EQ(damaged, c.damaged);
        EXPECT_EQ(IntegrityOf(salvaged), "ok");
        const std::string file = qbwin::WideToUtf8(salvaged);
        EXPECT_EQ(Scalar(file, "select count(*) from tblCM_ISNotes_Data"), notesBefore);
        EXPECT_EQ(Scalar(file, "select count(*) from tblCategories"), c.categories);
        const SOutcome o = UseCatalogue(salvaged);
        EXPECT_EQ(o.open, S_OK) << std::hex << o.open;
        EXPECT_EQ(o.items, kItems);
        EXPECT_EQ(o.noteHits, 1);
        EXPECT_EQ(o.nameHits, 1);
        EXPECT_EQ(o.save, S_OK) << std::hex << o.save;
        EXPECT_EQ(IntegrityOf(salvaged), "ok");
    }
}

} // namespace
