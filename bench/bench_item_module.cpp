// A million file items (1,000 folders of 1,000) made through the items module and saved,
// against raw prepared inserts of the same rows and blobs in one transaction; then opening
// the catalogue, walking one folder and closing it. Reports the peak resident memory (the
// item cache keeps it flat) and the file's bytes per item.

#include "bench/support/BenchCatalogModules.h"
#include "bench/support/BenchProvider.h"
#include "bench/support/BenchSupport.h"
#include "catalog/catalog/CVQCatalog.h"
#include "catalog/module/CatalogGuids.h"
#include "catalog/items/CVQCatModuleISImpl.h"
#include "catalog/items/CVQIDBufSerializer.h"
#include "catalog/registry/CCatalogRegistry.h"
#include "catalog/startup/CatalogStartup.h"
#include "catalog/schema/CatalogTableDescs.h"
#include "model/attributes/ISAttributes.h"
#include "model/attrinfo/CVQAttrInfoProvidersMap.h"
#include "model/drivers/CVQISPDBaseImpl.h"
#include "model/coreobjects/CoreObjectPools.h"
#include "model/groups/AttrGroupHelpers.h"
#include "model/groups/CAttrGroupFactory.h"
#include "model/groups/CRKGenPool.h"
#include "model/groups/CVQAttrGroupBlockImpl.h"
#include "model/helpers/ISAttrHelpers.h"
#include "testsupport/model/CVQCatModuleISNullImpl.h"
#include "platform/win/StrConv.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Smoke mode makes 2 folders of 10 files, a full run 1000 of 1000. The loops, the expected counts
// and the raw comparison all take their sizes from these two constants, so both sides stay equal
// when they change.
const std::size_t kFolders = qbbench::Smoke() ? 2 : 1000;
const std::size_t kPerFolder = qbbench::Smoke() ? 10 : 1000;

// Adds the description from the global error snapshot to the step's name. Most callers pass a
// comparison with S_OK, so S_FALSE fails the run there too.
void Check(bool ok, const char* what)
{
    if (!ok)
        throw std::runtime_error(std::string(what) + ": " +
                                 qbwin::WideToUtf8(CVQErrorGlobal::Snapshot().GetDescription()));
}

using qbbench::CBenchProvider;
using qbbench::CIdleFactory;

// One class plays both drivers of the catalogue. Without a provider it is a container and makes no
// attribute group, as for the folders; with one it is a plain file driver whose group comes from
// that provider.
class CBenchDriver : public CVQISPDBaseImpl {
public:
    CBenchDriver(const wchar_t* name, CBenchProvider* group)
        : CVQISPDBaseImpl(name, kNoISPDCode, 0x0100), m_group(group)
    {
    }
    const ProvAttrInfoMap& GetAttrInfoMap() const override { return m_map; }
    const ProvAttrInfoList& GetAttrInfoList() const override { return m_list; }
    HRESULT CreateAttrGroup(std::shared_ptr<CVQAttrGroupI>& group) override
    {
        // S_FALSE is still a success code: a caller testing with FAILED carries on, and group is
        // left as it was passed in.
        if (!m_group)
            return S_FALSE;
        return m_group->CreateAttrGroup(group);
    }
    HRESULT Scan(const VQScan::SScanQueueElement&, const VQScan::SScanParams&) override { return S_OK; }
    bool IsContainer() const override { return !m_group; }
    LONG GetLevel() const override { return kISPDLevelStorage; }
    std::wstring GetTypeText(const std::shared_ptr<CVQISI>&) override { return {}; }

private:
    // Not owned, so the provider must outlive the driver. The one passed in is a function static
    // of RegisterOnce.
    CBenchProvider* m_group;
    ProvAttrInfoMap m_map;
    ProvAttrInfoList m_list;
};

// Null until RegisterOnce has run; BM_RawPreparedInserts dereferences the provider, and
// MakeCatalogue attaches the driver to each file.
CBenchProvider* g_fileProvider = nullptr;
CVQISPDPtr g_fileDriver;

// The pools and registries are global to the process, while every benchmark calls this and the
// library may enter a benchmark function several times to settle its iteration count. The flag
// lets only the first call register.
void RegisterOnce()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    qbbench::RegisterAttrGroupModel();
    // No pointer to this provider is kept: BM_RawPreparedInserts finds it again by its code, so
    // the number here and the one there must stay the same.
    static CBenchProvider scanData(L"SDAProvider", 0x41534441,
                                   {{L"SDAAls", ISATTR_STRING}, {L"SDADesc", ISATTR_STRING}, {L"SDACtg", ISATTR_BLOB},
                                    {L"SDAIcon", ISATTR_WORD}, {L"SDARPart", ISATTR_STRING}, {L"SDAInfOr", ISATTR_BLOB},
                                    {L"SDAScanDate", ISATTR_DATE}, {L"SDACRC", ISATTR_DWORD}});
    static CBenchProvider file(L"DrvFSGenericFile", 0x4E454746,
                               {{L"FileSize", ISATTR_UINT64}, {L"CrtDate", ISATTR_DATE}, {L"ModDate", ISATTR_DATE},
                                {L"AccDate", ISATTR_DATE}, {L"FileFlags", ISATTR_DWORD}});
    g_fileProvider = &file;
    // MakeCatalogue looks this driver up by name for its folders, so the two strings must match.
    GetISPDPool().Register(std::make_shared<CBenchDriver>(L"DrvVD", nullptr));
    g_fileDriver = std::make_shared<CBenchDriver>(L"DrvFSGenericFile", &file);
    GetISPDPool().Register(g_fileDriver);
    RegisterCatalogObjects();
    // Every catalogue loads the categories and attribute-search modules; the items module is
    // measured alone, so modules that keep nothing stand in their place.
    CCatalogRegistry::Instance().UnregisterModuleFactory(GUID_CM_ISAttrSrch);
    for (const GUID& guid : {GUID_CM_ISCtg, GUID_CM_ISAttrSrch})
        CCatalogRegistry::Instance().RegisterModuleFactory(guid, std::make_shared<CIdleFactory>());
}

// The tag keeps the benchmarks of one run apart and the process id keeps parallel runs apart:
// "walk" in process 4321 gives qb_bench_items_walk_4321.vqdb.
std::string TempPath(const char* tag)
{
    return (std::filesystem::temp_directory_path() /
            ("qb_bench_items_" + std::string(tag) + "_" + std::to_string(getpid()) + ".vqdb"))
        .string();
}

// Linux gives ru_maxrss in KiB, hence the division by 1024. It is the high-water mark of the whole
// process and never falls, so a benchmark's figure includes the peaks of those that ran before it.
double PeakRssMiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// Both the module and the raw side fill their items here, which keeps their values equal.
// Everything derives from n: 65 gives document_0000065.txt, a size of 65 * 4096 + 17 = 266257 and
// flags 65 & 0x3F = 1. Seven digits cover a million files, so all names have the same length. Each
// call sets the same attributes, so a reused item keeps nothing from the previous file.
void FillFile(CVQISImpl& item, std::size_t n)
{
    wchar_t name[32];
    std::swprintf(name, 32, L"document_%07zu.txt", n);
    PutISStringAttr(item, L"SDAAls", name);
    PutISStringAttr(item, L"SDARPart", name);
    PutISUInt64Attr(item, L"FileSize", static_cast<ULONGLONG>(n) * 4096 + 17);
    PutISDateAttr(item, L"CrtDate", 1600000000 + static_cast<LONGLONG>(n));
    PutISDateAttr(item, L"ModDate", 1600000100 + static_cast<LONGLONG>(n));
    PutISDateAttr(item, L"AccDate", 1600000200 + static_cast<LONGLONG>(n));
    PutISDwordAttr(item, L"FileFlags", static_cast<DWORD>(n & 0x3F));
}

// The catalogue made through the items module, saved to path.
void MakeCatalogue(const std::string& path)
{
    std::filesystem::remove(path);
    CVQCatalogPtr catalog;
    Check(CVQCatalog::CreateNew(qbwin::Utf8ToWide(path), catalog) == S_OK, "create");
    auto module = catalog->GetISModule();
    CVQISPtr root;
    Check(module->GetRootIS(1, root) == S_OK, "root");
    // Runs on across the folders, so no two files of the catalogue share a name or size.
    std::size_t n = 0;
    for (std::size_t f = 0; f < kFolders; ++f) {
        CVQISPtr folder;
        Check(SUCCEEDED(module->CreateIS(folder)), "folder");
        CVQISImplExPtr folderImpl;
        AsISImplEx(folder, folderImpl);
        AttachISPD(*folderImpl, GetISPDPool().GetByName(L"DrvVD"));
        PutISStringAttr(*folderImpl, L"SDAAls", L"folder " + std::to_wstring(f));
        Check(module->AttachIS(root, folder) == S_OK, "attach folder");
        for (std::size_t i = 0; i < kPerFolder; ++i, ++n) {
            CVQISPtr item;
            Check(module->CreateIS(item) == S_OK, "item");
            CVQISImplExPtr impl;
            AsISImplEx(item, impl);
            // FileSize, the dates and the flags belong to this driver's provider, so the driver is
            // attached before FillFile writes them. Taking it from g_fileDriver also keeps a
            // lookup by name per file out of the measured time.
            Check(AttachISPD(*impl, g_fileDriver) == S_OK, "driver");
            FillFile(*impl, n);
            Check(module->AttachIS(folder, item) == S_OK, "attach item");
        }
    }
    Check(catalog->Save() == S_OK, "save");
    catalog->Close();
}

void BM_ItemModuleCreateAndSave(benchmark::State& state)
{
    RegisterOnce();
    const std::string path = TempPath("module");
    for (auto _ : state)
        MakeCatalogue(path);
    // Each folder counts as itself plus its files, and the root adds one: 1000 * 1001 + 1 =
    // 1001001, or 2 * 11 + 1 = 23 in smoke mode.
    const double items = static_cast<double>(kFolders * (kPerFolder + 1) + 1);
    state.counters["items"] = items;
    state.counters["peak_rss_MiB"] = PeakRssMiB();
    state.counters["bytes_per_item"] = static_cast<double>(std::filesystem::file_size(path)) / items;
    std::filesystem::remove(path);
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(items));
}

// The same rows and blobs with one prepared statement in one transaction; the blobs are
// built with the same serialisers.
void BM_RawPreparedInserts(benchmark::State& state)
{
    RegisterOnce();
    const std::string path = TempPath("raw");
    for (auto _ : state) {
        // The file must go before each iteration, as CREATE TABLE would fail on the table left by
        // the one before.
        std::filesystem::remove(path);
        sqlite3* db = nullptr;
        Check(sqlite3_open(path.c_str(), &db) == SQLITE_OK, "open");
        Check(sqlite3_exec(db,
                           "CREATE TABLE tblISData ( ID_IS BIGINT PRIMARY KEY , ID_Parent BIGINT , BIN_ISPD BINARY , "
                           "STR_AccCode VARCHAR , BIN_AttrData BINARY , BIN_Children BINARY )",
                           nullptr, nullptr, nullptr) == SQLITE_OK,
              "table");
        // Without an explicit transaction SQLite would commit every insert on its own, and the
        // commits would swamp the time of the inserts.
        Check(sqlite3_exec(db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) == SQLITE_OK, "begin");
        sqlite3_stmt* stmt = nullptr;
        Check(sqlite3_prepare_v2(db,
                                 "INSERT INTO tblISData ( ID_IS , ID_Parent , BIN_ISPD , STR_AccCode , BIN_AttrData , "
                                 "BIN_Children ) VALUES ( ?,?,?,?,?,? )",
                                 -1, &stmt, nullptr) == SQLITE_OK,
              "prepare");
        // The ispd and noChildren blobs are the same for every row that uses them, so they are
        // serialised once; attrs and children are refilled as the loop goes.
        std::vector<BYTE> ispd, children, attrs, noChildren;
        CVQIDBufSerializer(std::vector<std::uint64_t>{2}).SaveTo(ispd);
        CVQIDBufSerializer().SaveTo(noChildren);
        auto insert = [&](std::int64_t id, std::int64_t parent, const std::vector<BYTE>& attr,
                          const std::vector<BYTE>& kids) {
            // SQLite refuses new bindings on a statement that has been stepped and not reset. On
            // the first call the reset does nothing.
            sqlite3_reset(stmt);
            sqlite3_bind_int64(stmt, 1, id);
            sqlite3_bind_int64(stmt, 2, parent);
            // SQLITE_TRANSIENT makes SQLite copy the bytes during the bind, so the caller may
            // refill its vector for the next row.
            sqlite3_bind_blob(stmt, 3, ispd.data(), static_cast<int>(ispd.size()), SQLITE_TRANSIENT);
            sqlite3_bind_null(stmt, 4);
            sqlite3_bind_blob(stmt, 5, attr.data(), static_cast<int>(attr.size()), SQLITE_TRANSIENT);
            sqlite3_bind_blob(stmt, 6, kids.data(), static_cast<int>(kids.size()), SQLITE_TRANSIENT);
            Check(sqlite3_step(stmt) == SQLITE_DONE, "insert");
        };
        // One item object reused: the raw side pays for the blobs, not for items.
        auto item = std::make_shared<CVQISImplEx>();
        auto nullModule = std::make_shared<CVQCatModuleISNullImpl>(); // items hold their module weakly
        item->SetModule(nullModule);
        // FillFile needs both groups: the two SDA names go into this one, the file's size, dates
        // and flags into the next.
        item->AddAttrGroup(CVQAttrGroupBlockImpl::CreateEmpty(*GetAttrInfoProvidersMap().FindByCode(0x41534441)));
        item->AddAttrGroup(CVQAttrGroupBlockImpl::CreateEmpty(*g_fileProvider));
        // Fetched once and serialised for every file, which relies on FillFile changing the values
        // inside these same groups.
        std::vector<CVQAttrGroupPtr> groups = {item->GetAttrGroupAt(0), item->GetAttrGroupAt(1)};
        // Id 1 is left to the root, which the folders name as their parent; no row is written for
        // it here.
        std::int64_t id = 2;
        std::size_t n = 0;
        for (std::size_t f = 0; f < kFolders; ++f) {
            // The folder's id is taken before those of its files, since they store it as their
            // parent, but its row is written after them, when the list of child ids is complete.
            // Folder 0 gets id 2 and its files 3 to 1002, so folder 1 gets 1003.
            const std::int64_t folderId = id++;
            std::vector<std::uint64_t> kids;
            for (std::size_t i = 0; i < kPerFolder; ++i, ++n) {
                FillFile(*item, n);
                SaveAttrGroupsToBuf(groups, attrs);
                kids.push_back(static_cast<std::uint64_t>(id));
                insert(id++, folderId, attrs, noChildren);
            }
            CVQIDBufSerializer(kids).SaveTo(children);
            // attrs still holds the blob of the folder's last file, so the folder's row carries
            // that one.
            insert(folderId, 1, attrs, children);
        }
        // sqlite3_close refuses to close a connection that still has an unfinalised statement, so
        // this comes first.
        sqlite3_finalize(stmt);
        Check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK, "commit");
        sqlite3_close(db);
    }
    std::filesystem::remove(path);
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kFolders * (kPerFolder + 1)));
}

void BM_OpenWalkFolderClose(benchmark::State& state)
{
    RegisterOnce();
    const std::string path = TempPath("walk");
    // Made outside the loop, so the timing covers only opening, walking and closing.
    MakeCatalogue(path);
    std::size_t walked = 0;
    for (auto _ : state) {
        CVQCatalogPtr catalog;
        Check(CVQCatalog::Open(qbwin::Utf8ToWide(path), catalog) == S_OK, "open");
        auto module = catalog->GetISModule();
        CVQISPtr root, folder;
        Check(module->GetRootIS(1, root) == S_OK, "root");
        // Takes the middle folder: index 500 of 1000, or 1 of 2 in smoke mode. With no folders,
        // at() would throw.
        Check(module->GetIS(root->GetChildIDs().at(root->GetChildIDs().size() / 2), folder) == S_OK, "folder");
        // Reset in each iteration, so the counter reports the files of one folder, not a sum over
        // all iterations.
        walked = 0;
        for (ULONGLONG id : folder->GetChildIDs()) {
            CVQISPtr item;
            Check(module->GetIS(id, item) == S_OK, "item");
            CVQISAttributePtr size;
            Check(item->GetAttribute(L"FileSize", size), "attribute");
            ++walked;
        }
        catalog->Close();
    }
    state.counters["walked"] = static_cast<double>(walked);
    // Includes the memory used by MakeCatalogue above, as the peak covers the whole process.
    state.counters["peak_rss_MiB"] = PeakRssMiB();
    std::filesystem::remove(path);
}

} // namespace

// Fixed at one iteration, since each builds the full set of items; the walk further down leaves
// the count to the library.
BENCHMARK(BM_ItemModuleCreateAndSave)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_RawPreparedInserts)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_OpenWalkFolderClose)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
