// The search-index files of a catalogue made elsewhere: a small catalogue made by the
// program, one of its index files replaced by the input, and the checksum record of that index
// made anew to agree with it, sealed with another installation's key (as anyone can who
// changed the files: their sums are a CRC-32 and a digest under a key that is not this
// user's). The program does not trust such an index: the index-check helper reads it through
// in a process of its own first, and only an index that reads through clean is read in the
// program. The open, the component check, the repair it asks for, a walk of the items and
// searches over every index must survive whatever the file holds; the helper may die (that
// refuses the index).
//
// Each input starts the helper once: a run makes a few executions a second. The fuzzer sees
// the program's coverage only (the helper's is in another process): what it learns is where
// the program itself reads a file the helper let through.
//
// Input: the first byte picks the index file (in the order of the catalogue's indexes, then
// of the files' names); the rest is the file's new content.

#include "catalog/catalog/CVQCatalog.h"
#include "catalog/module/CatalogGuids.h"
#include "catalog/notes/CVQCatModuleISNotesImpl.h"
#include "catalog/search/CVQCatModuleISSearchImpl.h"
#include "catalog/vfolders/UserItems.h"
#include "catalog/workspace/CSSLayout12Impl.h"
#include "core/settings/VQInstallationKey.h"
#include "fuzz/support/CatalogUse.h"
#include "fuzz/support/FuzzSupport.h"
#include "platform/win/StrConv.h"
#include "testsupport/catalog/StoredIndexSums.h"

#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

const std::wstring kFields = L"SDAAls;SDADesc;IS_NOTE_BODY";

// A settings folder of the process's own: the program's installation key is made there,
// never the user's.
void Start()
{
    static const bool started = [] {
        const std::filesystem::path settings = qbfuzz::ScratchPath("settings");
        std::filesystem::create_directories(settings);
        ::setenv("XDG_CONFIG_HOME", settings.c_str(), 1);
        qbfuzz::StartCoreObjects();
        return true;
    }();
    QB_FUZZ_CHECK(started);
}

std::string BytesOf(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void Check(bool ok, sqlite3* db, const char* what)
{
    if (!ok) {
        std::fprintf(stderr, "%s: %s\n", what, sqlite3_errmsg(db));
        QB_FUZZ_CHECK(!"the catalogue's storage table could not be read or written");
    }
}

// Each index file of the catalogue: its row in the storage table, in a fixed order (the
// indexes' data sources, then the files' names); the checksum records are not index files.
std::vector<std::pair<std::int64_t, GUID>> IndexFileRows(sqlite3* db)
{
    std::vector<std::pair<std::int64_t, GUID>> rows;
    for (const auto& [dataSource, kind] : qbtest::kStoredSearchIndexes) {
        (void)kind;
        sqlite3_stmt* q = nullptr;
        Check(sqlite3_prepare_v2(db,
                                 "with recursive inside(id) as (select rowid from tblCMStorage where STR_Title = ?1 "
                                 "union all select s.rowid from tblCMStorage s join inside on s.ID_Parent = inside.id) "
                                 "select rowid from tblCMStorage where rowid in inside and BIN_Content is not null "
                                 "and STR_Title not like 'IdxSums%' order by STR_Title",
                                 -1, &q, nullptr) == SQLITE_OK,
              db, "listing the index files");
        const std::string storage = qbwin::WideToUtf8(CSSLayout12Impl::MakeStorageName(dataSource));
        sqlite3_bind_text(q, 1, storage.c_str(), -1, SQLITE_TRANSIENT);
        while (sqlite3_step(q) == SQLITE_ROW)
            rows.emplace_back(sqlite3_column_int64(q, 0), dataSource);
        sqlite3_finalize(q);
    }
    return rows;
}

struct SIndexFile {
    std::int64_t row = 0;
    std::string bytes;
    // The data source whose index holds it.
    GUID dataSource{};
};

std::vector<SIndexFile> IndexFiles(const std::filesystem::path& path)
{
    sqlite3* db = nullptr;
    Check(sqlite3_open(path.c_str(), &db) == SQLITE_OK, db, "opening the catalogue");
    std::vector<SIndexFile> files;
    for (const auto& [row, dataSource] : IndexFileRows(db)) {
        sqlite3_stmt* q = nullptr;
        Check(sqlite3_prepare_v2(db, "select BIN_Content from tblCMStorage where rowid=?1", -1, &q, nullptr) == SQLITE_OK,
              db, "reading an index file");
        sqlite3_bind_int64(q, 1, row);
        Check(sqlite3_step(q) == SQLITE_ROW, db, "reading an index file");
        files.push_back({row,
                         std::string(static_cast<const char*>(sqlite3_column_blob(q, 0)),
                                     static_cast<std::size_t>(sqlite3_column_bytes(q, 0))),
                         dataSource});
        sqlite3_finalize(q);
    }
    sqlite3_close(db);
    return files;
}

// The small catalogue: a disc with a folder and two files, whose names are indexed (one
// removed again, so that the item index has deleted documents), and two notes.
std::string MakeCatalogue()
{
    const std::filesystem::path path = qbfuzz::ScratchPath("made.vqdb");
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
    {
        CVQCatalogPtr catalog;
        QB_FUZZ_CHECK(CVQCatalog::CreateNew(qbwin::Utf8ToWide(path.string()), catalog) == S_OK);
        QB_FUZZ_CHECK(catalog->LoadModule(GUID_CM_ISNotes) == S_OK);
        CVQCatModulePtr module;
        QB_FUZZ_CHECK(catalog->GetModule(GUID_CM_ISAttrSrch, &module));
        auto search = std::dynamic_pointer_cast<CVQCatModuleISSearchImpl>(module);
        QB_FUZZ_CHECK(search);
        CVQISPtr root, disc, folder, harbour, lighthouse, gone;
        QB_FUZZ_CHECK(catalog->GetISModule()->GetRootIS(CVQCatalog::kRootKindDiscs, root) == S_OK);
        QB_FUZZ_CHECK(AddVirtualFolderIS(L"Disc", root, &disc) == S_OK);
        QB_FUZZ_CHECK(AddVirtualFolderIS(L"holiday", disc, &folder) == S_OK);
        QB_FUZZ_CHECK(AddVirtualFolderIS(L"harbour", folder, &harbour) == S_OK);
        QB_FUZZ_CHECK(AddVirtualFolderIS(L"lighthouse", folder, &lighthouse) == S_OK);
        QB_FUZZ_CHECK(AddVirtualFolderIS(L"gone", disc, &gone) == S_OK);
        for (const CVQISPtr& item : {disc, folder, harbour, lighthouse, gone})
            QB_FUZZ_CHECK(search->OnISScanned(item, nullptr, nullptr) == S_OK);
        QB_FUZZ_CHECK(catalog->GetModule(GUID_CM_ISNotes, &module));
        auto notes = std::dynamic_pointer_cast<CVQCatModuleISNotesImpl>(module);
        QB_FUZZ_CHECK(notes);
        for (const auto& [item, text] : {std::pair{harbour, L"sunset over the harbour"}, {lighthouse, L"a rocky coast"}}) {
            CVQISNotePtr note;
            QB_FUZZ_CHECK(notes->AddISNote(item->GetID(), note));
            note->SetText(text);
            QB_FUZZ_CHECK(notes->UpdateISNote(note));
        }
        QB_FUZZ_CHECK(catalog->Save() == S_OK);
        std::vector<ULONGLONG> removed{gone->GetID()};
        QB_FUZZ_CHECK(catalog->GetISModule()->DeleteIS(removed) == S_OK);
        QB_FUZZ_CHECK(catalog->Save() == S_OK);
        QB_FUZZ_CHECK(catalog->Close() == S_OK);
    }
    return BytesOf(path);
}

struct SBase {
    std::string bytes;
    std::vector<SIndexFile> files;
    // The items the program's walk reaches in the catalogue as it was made.
    std::size_t items = 0;
};

const SBase& Base()
{
    static const SBase base = [] {
        SBase made;
        made.bytes = MakeCatalogue();
        made.files = IndexFiles(qbfuzz::ScratchPath("made.vqdb"));
        QB_FUZZ_CHECK(!made.files.empty());
        CVQCatalogPtr catalog;
        QB_FUZZ_CHECK(CVQCatalog::Open(qbwin::Utf8ToWide(qbfuzz::ScratchPath("made.vqdb").string()), catalog) == S_OK);
        made.items = qbfuzz::UseCatalog(catalog).items;
        QB_FUZZ_CHECK(catalog->Close() == S_OK);
        QB_FUZZ_CHECK(made.items > 0);
        return made;
    }();
    return base;
}

// The key of another installation: the sums it makes vouch for nothing here.
InstallationKey Elsewhere()
{
    InstallationKey key{};
    key.fill(0x5A);
    QB_FUZZ_CHECK(key != GetInstallationKey());
    return key;
}

// The catalogue with the index file replaced and its index's record sealed elsewhere (the
// other indexes stay this installation's, so that one index is read through), as the only
// file at its path (no journal of an earlier input, no copy a repair kept).
std::wstring WriteInput(const SIndexFile& file, const std::uint8_t* data, std::size_t size)
{
    const std::filesystem::path path = qbfuzz::ScratchPath("input.vqdb");
    qbfuzz::RemoveLeftoversOf(path);
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(Base().bytes.data(), static_cast<std::streamsize>(Base().bytes.size()));
    sqlite3* db = nullptr;
    Check(sqlite3_open(path.c_str(), &db) == SQLITE_OK, db, "opening the input");
    sqlite3_stmt* q = nullptr;
    Check(sqlite3_prepare_v2(db, "update tblCMStorage set BIN_Content=?1 where rowid=?2", -1, &q, nullptr) == SQLITE_OK,
          db, "writing the index file");
    sqlite3_bind_blob(q, 1, size ? data : reinterpret_cast<const std::uint8_t*>(""), static_cast<int>(size),
                      SQLITE_TRANSIENT);
    sqlite3_bind_int64(q, 2, file.row);
    Check(sqlite3_step(q) == SQLITE_DONE, db, "writing the index file");
    sqlite3_finalize(q);
    sqlite3_close(db);
    const std::wstring wide = qbwin::Utf8ToWide(path.string());
    static const InstallationKey elsewhere = Elsewhere();
    QB_FUZZ_CHECK(qbtest::SealStoredIndexSums(wide, elsewhere, &file.dataSource) == S_OK);
    return wide;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Start();
    if (size == 0 || size > (std::size_t{1} << 20))
        return 0;
    const SIndexFile& file = Base().files[data[0] % Base().files.size()];
    const std::wstring path = WriteInput(file, data + 1, size - 1);
    CVQCatalogPtr catalog;
    if (FAILED(CVQCatalog::Open(path, catalog)))
        return 0;
    QB_FUZZ_CHECK(catalog);
    const qbfuzz::SCatalogUse use = qbfuzz::UseCatalog(catalog);
    const int harbour = qbfuzz::CountHits(L"harbour", kFields);
    qbfuzz::CountHits(L"harb* sunset", kFields);
    qbfuzz::CountHits(L"nowhere OR zzz", kFields);
    // The index files hold no item: whatever they hold, every item is still walked.
    QB_FUZZ_CHECK(use.items == Base().items);
    // An index the program refused is told and the repair offered builds it again from the
    // catalogue: both the name and the note are found after it.
    if (use.problems)
        QB_FUZZ_CHECK(harbour == 1);
    // The file as the program wrote it: it reads through, nothing to mend.
    if (file.bytes.size() == size - 1 && std::equal(file.bytes.begin(), file.bytes.end(), data + 1)) {
        QB_FUZZ_CHECK(!use.problems);
        QB_FUZZ_CHECK(harbour == 1);
    }
    // Closing abandons what the repair changed: the input stays as it came.
    QB_FUZZ_CHECK(catalog->Close() == S_OK);
    return 0;
}

void QbFuzzWriteSeeds(qbfuzz::CSeedSink& sink)
{
    Start();
    const std::vector<SIndexFile>& files = Base().files;
    for (std::size_t i = 0; i < files.size(); ++i)
        sink.Add("index-file-" + std::to_string(i), std::string(1, static_cast<char>(i)) + files[i].bytes);
}
