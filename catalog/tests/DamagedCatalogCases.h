#pragma once
// What the tests of damaged catalogue files share: a small real catalogue, damage done to
// copies of it, and the program's way with each copy (opened, checked, repaired when the check
// asks for it, walked, searched, saved and closed) in a child process with a time limit, so
// that a crash or a hang fails only its own case. The tests are split over several files so
// that they run side by side.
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

namespace damagedcatalog {

// The disc root, a folder, three files and a virtual folder, the last item made (the
// damage of one item's stored groups is done to it), and the bookmark folders' root.
inline constexpr int kItems = 7;

// The optional modules the program loads into every catalogue it opens, in its order.
inline const GUID* const kProgramModules[] = {&GUID_CM_AppStg,  &GUID_CM_ISNotes,   &GUID_CM_ISMediaReader,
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

inline std::string Encode(const SOutcome& o)
{
    std::ostringstream out;
    out << o.open << ' ' << o.problems << ' ' << o.repair << ' ' << o.repaired << ' ' << o.items << ' ' << o.search
        << ' ' << o.noteHits << ' ' << o.nameHits << ' ' << o.save << ' ' << o.problemsAfter << ' ' << o.stored << '\n'
        << o.recovered << '\n' << o.told;
    return out.str();
}

inline SOutcome Decode(const std::string& text)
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

inline int Hits(const std::wstring& word, const std::wstring& fields, HRESULT& hr)
{
    std::set<std::uint64_t> found;
    hr = CVQSearchEngine::Instance().SearchAll(fttest::TextQuery(word, fields), nullptr, found);
    return SUCCEEDED(hr) ? static_cast<int>(found.size()) : -1;
}

// The program's way with a catalogue file, as far as the engine goes.
inline SOutcome UseCatalogue(const std::wstring& path)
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

inline std::string IntegrityOf(const std::wstring& path)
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

inline std::int64_t Scalar(const std::string& file, const char* sql)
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

inline void Exec(sqlite3* db, const std::string& sql)
{
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << sql << ": " << (error ? error : "");
    sqlite3_free(error);
}

// Changes the stored child list of the row the query names.
inline void ChangeChildList(sqlite3* db, const char* rowQuery, const std::function<void(std::vector<std::uint64_t>&)>& change)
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
inline void ChangeAttrData(sqlite3* db, const char* rowQuery, const std::function<void(std::string&)>& change)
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

inline std::uint32_t Le32(const std::string& bytes, std::size_t at)
{
    std::uint32_t value = 0;
    std::memcpy(&value, bytes.data() + at, 4);
    return value;
}

inline void PutLe32(std::string& bytes, std::size_t at, std::uint32_t value) { std::memcpy(bytes.data() + at, &value, 4); }

inline std::function<void(const std::wstring&)> OnDatabase(const std::function<void(sqlite3*)>& change)
{
    return [change](const std::wstring& path) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(qbwin::WideToUtf8(path).c_str(), &db), SQLITE_OK);
        change(db);
        sqlite3_close(db);
    };
}

// Zeroes the first page of the table or index name (its root page) in the file.
inline std::function<void(const std::wstring&)> ZeroRootPage(const std::string& name)
{
    return [name](const std::wstring& path) { dbtest::ZeroRootPageOnFile(path, name); };
}

// Zeroes the middle one of the table's pages of the kind ("leaf", "overflow") in the file.
inline std::function<void(const std::wstring&)> ZeroMiddlePage(const std::string& name, const std::string& kind)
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
inline std::function<void(const std::wstring&)> PointRootPageAt(const std::string& table, const std::string& other)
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
inline std::function<void(const std::wstring&)> SwapRootPages(const std::string& table, const std::string& other)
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
inline constexpr const char* kRootRow = "select min(ID_IS) from tblISData where ID_Parent is null";
inline constexpr const char* kFolderRow = "select min(ID_IS) from tblISData where ID_Parent=(select min(ID_IS) from tblISData "
                                   "where ID_Parent is null) and length(BIN_Children)>8";
inline constexpr const char* kLastRow = "select max(ID_IS) from tblISData";

inline std::int64_t RowOf(sqlite3* db, const char* query)
{
    std::int64_t id = -1;
    sqlite3_stmt* q = nullptr;
    sqlite3_prepare_v2(db, query, -1, &q, nullptr);
    if (sqlite3_step(q) == SQLITE_ROW)
        id = sqlite3_column_int64(q, 0);
    sqlite3_finalize(q);
    return id;
}

inline void SetParent(sqlite3* db, std::int64_t row, std::int64_t parent)
{
    Exec(db, "update tblISData set ID_Parent=" + std::to_string(parent) + " where ID_IS=" + std::to_string(row));
}

// One damage of the catalogue file, and what the program makes of it.
struct SDamageCase {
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

// One search index of the catalogue, as its crafted damage is told.
struct SCraftedIndex {
    const char* what;
    GUID dataSource;
    const char* told;
    // Its kinds of files (the other indexes have no deleted documents).
    bool deletions;
};

inline std::string BytesOf(const std::string& name)
{
    std::ifstream in(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class DamagedCatalogBase : public ::testing::Test, public ItemCatalogFixture {
protected:
    DamagedCatalogBase() : ItemCatalogFixture(std::vector<GUID>{}) {}
    ~DamagedCatalogBase() override { Close(); }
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

    // A case that has not ended by then hangs. The read-through of every index by the
    // checking program takes a minute on a loaded two-core machine under the sanitizers:
    // the limit is generous, to catch hangs only.
    static constexpr std::chrono::seconds kCaseTimeLimit{300};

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
            SChildLimits{kCaseTimeLimit, std::size_t{2} << 30});
        EXPECT_TRUE(child.Succeeded()) << name << ": the child ended " << static_cast<int>(child.end) << " ("
                                       << child.status << ")";
        std::ifstream in(report);
        return Decode(std::string(std::istreambuf_iterator<char>(in), {}));
    }

    // Each case on a copy of the catalogue (made here): refused with what the user is told,
    // or opened, checked, repaired as its findings need, and every readable row kept.
    void RunDamageCases(const std::vector<SDamageCase>& cases)
    {
        MakeCatalogue();
        const auto notesBefore = QueryFileScalar("select count(*) from tblCM_ISNotes_Data");
        const auto categoriesBefore = QueryFileScalar("select count(*) from tblCategories");
        const auto previewsBefore = QueryFileScalar("select count(*) from tblCM_ISPreview_Data");
        const auto bookmarksBefore = QueryFileScalar("select count(*) from tblCM_ISBkmFolders_Data");
        ASSERT_EQ(notesBefore, 3);
        ASSERT_EQ(previewsBefore, 1);
        ASSERT_EQ(bookmarksBefore, 1);
        for (const SDamageCase& c : cases) {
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
                EXPECT_TRUE(BytesOf(file) == BytesOf(file + ".as-damaged")) << "the damaged file was written over";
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
                EXPECT_TRUE(BytesOf(kept[0]) == BytesOf(file + ".as-damaged")) << "the kept copy is not the damaged file";
            }
        }
    }

    // Each kind of the index's files changed on purpose, with the index's checksum record made
    // again to agree with them (as anyone can who changed them, except for this installation's
    // key): the helper process reads the index through and finds what is wrong without harm to
    // the program, the user is told that the index is damaged, and the full repair builds it
    // again from what it indexes, keeping every item, note, category, preview and bookmark.
    void RunCraftedIndexCases(const SCraftedIndex& index)
    {
        MakeCatalogue();
        const auto notesBefore = QueryFileScalar("select count(*) from tblCM_ISNotes_Data");
        const auto categoriesBefore = QueryFileScalar("select count(*) from tblCategories");
        const auto head = [](std::string& bytes) {
            for (std::size_t i = 0; i < 4 && i < bytes.size(); ++i)
                bytes[i] = '\xFF';
        };
        const auto cut = [](std::string& bytes) { bytes.resize(bytes.size() / 2); };
        // The positions file has no head of its own: it starts with the first position of the
        // first term, a number read as 7 bits a byte. Four bytes of all ones and a fifth of
        // 0x0F read as -1, a position no index holds (other bytes read as a plausible
        // position, which a search only compares: no harm).
        // A file of fewer bytes (a segment of one position) is read on past its end.
        const auto negativePosition = [](std::string& bytes) {
            std::memset(bytes.data(), 0xFF, std::min<std::size_t>(4, bytes.size()));
            if (bytes.size() >= 5)
                bytes[4] = '\x0F';
        };
        struct SDamage {
            const char* what;
            const char* suffix;
            std::function<void(std::string&)> change;
        };
        // The head of each kind of file, and the files a search reads most cut in half (the
        // first bytes of the norms are never read: they are cut instead).
        const std::vector<SDamage> damages = {
            {"segments file, head", "segments_%", head},
            {"field names, head", ".fnm", head},
            {"terms dictionary, head", ".tis", head},
            {"terms dictionary, cut in half", ".tis", cut},
            {"terms index, head", ".tii", head},
            {"terms index, cut in half", ".tii", cut},
            {"frequencies, head", ".frq", head},
            {"frequencies, cut in half", ".frq", cut},
            {"positions, first read as negative", ".prx", negativePosition},
            {"positions, cut in half", ".prx", cut},
            {"stored fields, head", ".fdt", head},
            {"stored fields, cut in half", ".fdt", cut},
            {"stored-field index, head", ".fdx", head},
            {"norms, cut in half", ".nrm", cut},
            {"deleted documents, head", ".del", head},
        };
        InstallationKey elsewhere{};
        elsewhere.fill(0x5A);
        const std::string storage = qbwin::WideToUtf8(CSSLayout12Impl::MakeStorageName(index.dataSource));
        for (const SDamage& damage : damages) {
            if (std::string(damage.suffix) == ".del" && !index.deletions)
                continue;
            const std::string name = std::string(index.what) + ", " + damage.what;
            SCOPED_TRACE(name);
            // Only the damaged index is made up elsewhere: the others stay this installation's,
            // so that each case reads through one index.
            const SOutcome o = RunCase(name, [&](const std::wstring& path) {
                OnDatabase([&](sqlite3* db) { qbtest::ChangeStoredFileBytes(db, damage.suffix, storage, damage.change); })(
                    path);
                ASSERT_EQ(qbtest::SealStoredIndexSums(path, elsewhere, &index.dataSource), S_OK);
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

    ScopedTempDir m_cases;
};

} // namespace damagedcatalog
