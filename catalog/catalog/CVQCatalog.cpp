#include "catalog/catalog/CVQCatalog.h"

#include "catalog/module/CVQCatModuleFileCheckI.h"
#include "catalog/catalog/CVQCatalogTransactionContext.h"
#include "catalog/module/CatalogCodes.h"
#include "catalog/module/CatalogErrors.h"
#include "catalog/module/CatalogGuids.h"
#include "catalog/catalog/SearchIndexFlush.h"
#include "catalog/files/CDWSReader20Impl.h"
#include "catalog/catalog/CatFileLayer.h"
#include "catalog/schema/FileDamageText.h"
#include "catalog/registry/CCatalogRegistry.h"
#include "catalog/catalog/CVQCatDataConsistencyKeeper.h"
#include "catalog/schema/CatalogTableDescs.h"
#include "core/files/VQPathHelpers.h"
#include "database/interfaces/RecordValueConv.h"
#include "database/sqlite/SQLiteFileCheck.h"
#include "platform/win/StrConv.h"
#include "database/tablestorage/CStorageImpl.h"
#include "platform/win/Win32Error.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>

#include <sys/statvfs.h>
#include <unistd.h>

namespace {

const GUID kBaseModules[] = {GUID_CM_ISBase, GUID_CM_ISCtg, GUID_CM_ISAttrSrch};

// Why the catalogue file cannot be written, in words; empty when it can.
std::wstring WhyCannotBeWritten(const std::wstring& path)
{
    const std::string file = qbwin::WideToUtf8(path);
    std::string folder = std::filesystem::path(file).parent_path().string();
    if (folder.empty())
        folder = ".";
    struct statvfs volume {};
    if (::statvfs(file.c_str(), &volume) == 0 && (volume.f_flag & ST_RDONLY))
        return L"it lies on a file system that is mounted read-only.";
    if (::access(file.c_str(), W_OK) != 0)
        return errno == EROFS ? L"it lies on a file system that is mounted read-only."
                              : L"the file may not be written by this user.";
    if (::access(folder.c_str(), W_OK | X_OK) != 0)
        return L"its folder may not be written by this user (each save keeps a journal beside the file).";
    return {};
}

} // namespace

CVQCatalog::~CVQCatalog()
{
    FinishFileCheck(false);
    m_keeper.reset();
    // The file first: detaching the data sources reaches the modules, which must still live.
    m_workspace.reset();
    m_fileMgr.reset();
    m_ctgModule.reset();
    m_isModule.reset();
    m_modules.clear();
}

const GUID& CVQCatalog::GetIID_CVQCatModuleISI()
{
    static const GUID iid = IID_CVQCatModuleISI;
    return iid;
}

const GUID& CVQCatalog::GetIID_CVQCatModuleISCtgI()
{
    static const GUID iid = IID_CVQCatModuleISCtgI;
    return iid;
}

HRESULT CVQCatalog::CreateCatalogFile(const std::wstring& path, std::shared_ptr<CVQCatalog>& catalog)
{
    catalog.reset();
    try {
        std::shared_ptr<CVQCatalog> made(new CVQCatalog());
        SCatFileInfo info;
        CatFileOpenOrCreate(path, info, true);
        made->Init(info, true);
        catalog = std::move(made);
        return S_OK;
    } catch (const CVQError& e) {
        return CVQErrorGlobal::Store(e);
    }
}

HRESULT CVQCatalog::OpenCatalogFile(const std::wstring& path, std::shared_ptr<CVQCatalog>& catalog,
                                    const CDWSReadersTable* readers)
{
    catalog.reset();
    if (!PathExistsEx(path))
        return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
    try {
        std::shared_ptr<CVQCatalog> made(new CVQCatalog());
        SCatFileInfo info;
        CatFileOpenOrCreate(path, info, false, readers);
        made->Init(info, false);
        made->m_readOnly = WhyCannotBeWritten(path);
        catalog = std::move(made);
        return S_OK;
    } catch (const CVQError& e) {
        return CVQErrorGlobal::Store(e);
    }
}

HRESULT CVQCatalog::CreateNew(const std::wstring& path, std::shared_ptr<CVQCatalog>& catalog)
{
    std::shared_ptr<CVQCatalog> made;
    HRESULT hr = CreateCatalogFile(path, made);
    if (FAILED(hr)) {
        catalog.reset();
        return hr;
    }
    for (const GUID& module : kBaseModules)
        if (SUCCEEDED(hr))
            hr = made->LoadModule(module);
    if (SUCCEEDED(hr)) {
        try {
            auto is = made->GetISModule();
            VQVerifyNotNull(is);
            hr = is->CreateRootIS(kRootKindDiscs, {L"Discs collection", L"Contains info about discs and files"},
                                  L"My Catalog", kDiscsRootIcon, nullptr);
        } catch (const CVQError& e) {
            hr = CVQErrorGlobal::Store(e);
        }
    }
    if (FAILED(hr)) {
        made->Close();
        catalog.reset();
        return hr;
    }
    made->m_fileMgr->FinishCreate();
    catalog = std::move(made);
    return S_OK;
}

HRESULT CVQCatalog::Open(const std::wstring& path, std::shared_ptr<CVQCatalog>& catalog,
                         const CDWSReadersTable* readers, const std::function<void()>& beforeIndexes)
{
    std::shared_ptr<CVQCatalog> made;
    HRESULT hr = OpenCatalogFile(path, made, readers);
    for (const GUID& module : kBaseModules) {
        if (SUCCEEDED(hr) && module == GUID_CM_ISAttrSrch && beforeIndexes)
            beforeIndexes();
        if (SUCCEEDED(hr))
            hr = made->LoadModule(module);
    }
    if (FAILED(hr) && made) {
        // Modules that cannot load from a file whose pages are damaged say little: the
        // user is told that the file is damaged, and what SQLite found.
        std::wstring said;
        if (made->QuickCheckFile(said) != S_OK)
            hr = CVQErrorGlobal::Store(CVQError(VQ_E_CAT_DAMAGED, made->DescribeFileDamage(said)));
    }
    if (FAILED(hr)) {
        if (made)
            made->Close();
        catalog.reset();
        return hr;
    }
    catalog = std::move(made);
    return S_OK;
}

void CVQCatalog::Init(SCatFileInfo& info, bool forceGuid)
{
    m_fileMgr = info.fileMgr;
    m_workspace = info.workspace;
    VQVerifyNotNull(m_fileMgr);
    VQVerifyNotNull(m_workspace);
    m_catalogGuid = info.catalogGuid;
    m_keeper = std::make_unique<CVQCatDataConsistencyKeeper>(weak_from_this());
    std::shared_ptr<CVQSettingsFileI> settings;
    ThrowIfFailed(m_fileMgr->GetSettings(settings));
    GUID stored{};
    if (!forceGuid && settings->GetGUID(kSettingCatalogGUID, stored))
        return;
    VQVerify(settings->SetGUID(kSettingCatalogGUID, m_catalogGuid));
}

bool CVQCatalog::IsValid() const { return m_valid && (!m_fileMgr || m_fileMgr->IsValid()); }

void CVQCatalog::CheckValid() const
{
    CVQError lost;
    if (IsTransactionLost(&lost))
        throw lost;
    if (!IsValid() || !m_fileMgr)
        throw MakeNoLongerValidError(E_UNEXPECTED);
}

bool CVQCatalog::IsTransactionLost(CVQError* why) const
{
    CVQError error;
    if (!m_fileMgr || !m_fileMgr->IsTransactionLost(&error))
        return false;
    if (why) {
        std::wstring path;
        m_fileMgr->GetPath(&path);
        *why = MakeChangesLostError(path, error);
    }
    return true;
}

HRESULT CVQCatalog::RefuseUnlessValid() const
{
    try {
        CheckValid();
        return S_OK;
    } catch (const CVQError& e) {
        return CVQErrorGlobal::Store(e);
    }
}

void CVQCatalog::MarkInvalid() { m_valid = false; }

void CVQCatalog::MarkInvalidIfFileLost()
{
    if (m_fileMgr && !m_fileMgr->IsValid())
        MarkInvalid();
}

void CVQCatalog::FlushAll()
{
    for (unsigned i = 0; i < GetModuleCount(); ++i)
        GetModuleByIndex(i)->Flush();
}

void CVQCatalog::SavepointBegun(const CVQCatalogTransactionContext& context)
{
    m_savepoints.push_back(&context);
    for (const auto& [guid, module] : m_modules)
        module->OnSavepointBegun();
}

void CVQCatalog::SavepointEnded(const CVQCatalogTransactionContext& context, bool kept)
{
    const auto at = std::find(m_savepoints.begin(), m_savepoints.end(), &context);
    if (at == m_savepoints.end())
        return; // ended already, with one it was begun inside
    std::size_t ending = static_cast<std::size_t>(m_savepoints.end() - at);
    m_savepoints.erase(at, m_savepoints.end());
    try {
        for (; ending > 0; --ending)
            for (const auto& [guid, module] : m_modules)
                module->OnSavepointEnded(ending > 1 || kept);
    } catch (const CVQError&) {
        // What a module keeps in memory may no longer agree with the file: nothing more is
        // written from it.
        MarkInvalid();
        throw;
    }
}

void CVQCatalog::DetachAll(std::vector<CVQCatModulePtr>* detached)
{
    for (const auto& [guid, module] : m_modules) {
        ThrowIfFailed(module->Detach());
        if (detached)
            detached->push_back(module);
    }
    FlushSearchIndexes();
    // Modules detached to be attached again find their indexes' item ids kept.
    if (!detached)
        ForgetClosedSearchIndexes();
}

void CVQCatalog::AttachAll(const std::vector<CVQCatModulePtr>& modules)
{
    for (const auto& module : modules)
        ThrowIfFailed(module->Attach(weak_from_this()));
}

void CVQCatalog::RecoverAttach(const std::vector<CVQCatModulePtr>& detached)
{
    for (const auto& module : detached) {
        try {
            if (FAILED(module->Attach(weak_from_this())))
                MarkInvalid();
        } catch (const CVQError&) {
            MarkInvalid();
        }
    }
    MarkInvalidIfFileLost();
}

HRESULT CVQCatalog::RefuseIfReadOnly() const
{
    if (!IsReadOnly())
        return S_OK;
    return CVQErrorGlobal::Store(CVQError(E_ACCESSDENIED, L"The catalog is read-only: " + m_readOnly));
}

HRESULT CVQCatalog::Save()
{
    if (const HRESULT refused = RefuseUnlessValid(); FAILED(refused))
        return refused;
    if (const HRESULT refused = RefuseIfReadOnly(); FAILED(refused))
        return refused;
    FinishFileCheck(true);
    if (m_savesHeld) {
        std::wstring path;
        m_fileMgr->GetPath(&path);
        using EChoice = CCatalogSaveDecisionI::EChoice;
        // Damaged pages are mended from the file as it was saved: with changes unsaved, a
        // repair would have to drop them, so it is not offered then.
        std::wstring said;
        const bool canRepair = !IsModified() || QuickCheckFile(said) == S_OK;
        const EChoice choice =
            m_saveDecision ? m_saveDecision->SaveDamaged(path, m_damage, canRepair) : EChoice::kDontSave;
        if (choice == EChoice::kRepair)
            return CVQErrorGlobal::Store(CVQError(VQ_E_CAT_REPAIR_FIRST, L"The catalogue is repaired before it is saved."));
        if (choice != EChoice::kSaveAnyway)
            return CVQErrorGlobal::Store(CVQError(VQ_E_CAT_DAMAGED, L"The file is damaged: repair the catalogue before "
                                                                    L"saving it, or choose to save it as it is."));
        // The user chose to save it as it is.
        HoldSaves(false);
    }
    // A file that cannot take the save is told before anything is written for it.
    if (FAILED(m_fileMgr->BeginSave()))
        return E_FAIL;
    std::vector<CVQCatModulePtr> detached;
    try {
        FlushAll();
        ThrowIfFailed(m_workspace->Save());
        DetachAll(&detached);
        ThrowIfFailed(m_fileMgr->Commit());
        AttachAll(detached);
        // Only now is the work in the file: a module stays modified until then.
        for (const auto& [guid, module] : m_modules)
            module->ClearModified();
        return S_OK;
    } catch (const CVQError& e) {
        CVQErrorGlobal::Store(e);
        m_fileMgr->Rollback();
        ReloadSearchIndexChecksums();
        RecoverAttach(detached);
        // The reason stays the one stored above.
        CVQErrorGlobal::Store(e);
        return E_FAIL;
    }
}

HRESULT CVQCatalog::SaveCopyAs(const std::wstring& path)
{
    if (const HRESULT refused = RefuseUnlessValid(); FAILED(refused))
        return refused;
    std::vector<CVQCatModulePtr> detached;
    try {
        // Everything reaches the file's transaction as for a save, which the copy reads.
        FlushAll();
        ThrowIfFailed(m_workspace->Save());
        DetachAll(&detached);
        const HRESULT written = m_fileMgr->WriteCopy(path);
        const CVQError why = CVQErrorGlobal::Snapshot();
        AttachAll(detached);
        if (FAILED(written))
            return CVQErrorGlobal::Store(CVQError(written, why.GetDescription()));
        return S_OK;
    } catch (const CVQError& e) {
        const HRESULT hr = CVQErrorGlobal::Store(e);
        ReloadSearchIndexChecksums();
        RecoverAttach(detached);
        CVQErrorGlobal::Store(e);
        return hr;
    }
}

HRESULT CVQCatalog::Compact()
{
    if (const HRESULT refused = RefuseUnlessValid(); FAILED(refused))
        return refused;
    // The worker must not read the file while it is rewritten; what it found still holds.
    FinishFileCheck(true);
    std::vector<CVQCatModulePtr> detached;
    try {
        if (IsModified())
            return E_UNEXPECTED;
        for (const auto& [guid, module] : m_modules)
            ThrowIfFailed(module->Compact());
        DetachAll(&detached);
        const HRESULT hr = m_fileMgr->Compact();
        AttachAll(detached);
        MarkInvalidIfFileLost();
        return hr;
    } catch (const CVQError& e) {
        const HRESULT hr = CVQErrorGlobal::Store(e);
        RecoverAttach(detached);
        return hr;
    }
}

HRESULT CVQCatalog::Close()
{
    FinishFileCheck(false);
    try {
        DetachAll(nullptr);
    } catch (const CVQError& e) {
        return CVQErrorGlobal::Store(e);
    }
    // Releasing the file manager abandons everything since the last save.
    m_workspace.reset();
    m_fileMgr.reset();
    return S_OK;
}

bool CVQCatalog::IsModified()
{
    for (const auto& [guid, module] : m_modules)
        if (module->IsModified())
            return true;
    // What the modules wrote already, whatever module or operation wrote it.
    const auto connection = GetConnection();
    return connection && connection->HasChanges();
}

HRESULT CVQCatalog::LoadModule(const GUID& moduleGuid)
{
    bool inserted = false;
    try {
        CheckValid();
        if (GetModule(moduleGuid))
            return VQ_E_CAT_MODULE_LOADED;
        auto factory = CCatalogRegistry::Instance().FindModuleFactory(moduleGuid);
        if (!factory)
            return VQ_E_CAT_NO_FACTORY;
        // What a module adds to a file that lacks it (its tables, its storage, its root item)
        // is made again the same at every open: it is no change of the catalogue's.
        const bool unchanged = !IsModified();
        CVQCatModulePtr module;
        HRESULT hr = factory->CreateModule(m_workspace, m_fileMgr, shared_from_this(), module);
        if (FAILED(hr))
            return hr;
        VQVerifyNotNull(module);
        std::shared_ptr<CVQCatModuleISI> is;
        std::shared_ptr<CVQCatModuleISCtgI> ctg;
        if (moduleGuid == GUID_CM_ISBase)
            is = VQQueryInterface<CVQCatModuleISI>(module, GetIID_CVQCatModuleISI());
        else if (moduleGuid == GUID_CM_ISCtg)
            ctg = VQQueryInterface<CVQCatModuleISCtgI>(module, GetIID_CVQCatModuleISCtgI());
        m_modules.emplace_back(moduleGuid, module);
        inserted = true;
        hr = module->Attach(weak_from_this());
        if (FAILED(hr)) {
            m_modules.pop_back();
            return hr;
        }
        // Only a module that is attached is handed out.
        if (is)
            m_isModule = std::move(is);
        if (ctg)
            m_ctgModule = std::move(ctg);
        if (unchanged) {
            FlushAll();
            if (const auto connection = GetConnection())
                connection->ForgetChanges();
        }
        return S_OK;
    } catch (const CVQError& e) {
        if (inserted)
            m_modules.pop_back();
        return CVQErrorGlobal::Store(e);
    }
}

bool CVQCatalog::GetModule(const GUID& moduleGuid, CVQCatModulePtr* out) const
{
    for (const auto& [guid, module] : m_modules)
        if (guid == moduleGuid) {
            if (out)
                *out = module;
            return true;
        }
    return false;
}

CVQCatModulePtr CVQCatalog::GetModuleByIndex(unsigned index) const
{
    if (m_modules.empty())
        return nullptr;
    return m_modules[std::min<std::size_t>(index, m_modules.size() - 1)].second;
}

void CVQCatalog::GetDataWorkspaceInfo(std::shared_ptr<CVQDataWorkspaceInfoI>& info) const
{
    info.reset();
    if (m_workspace)
        m_workspace->GetInfo(info);
}

std::shared_ptr<RKDB::CConnectionI> CVQCatalog::GetConnection() const
{
    if (!m_fileMgr)
        return nullptr;
    std::shared_ptr<CDWSFilesLayoutI> layout;
    m_fileMgr->GetLayout(layout);
    return layout ? layout->GetConnection() : nullptr;
}

int CVQCatalog::GetPageCacheKiB() const
{
    const auto connection = GetConnection();
    if (!connection)
        return 0;
    try {
        return CVQCatalogTransactionContext::PageCacheKiB(*connection);
    } catch (const CVQError& e) {
        CVQErrorGlobal::Store(e);
        return 0;
    }
}

HRESULT CVQCatalog::StartFileCheck(ULONGLONG moduleChecksFrom)
{
    try {
        CheckValid();
        if (m_fileCheck.valid())
            return S_FALSE;
        std::wstring path;
        if (!GetConnection() || !m_fileMgr->GetPath(&path) || path.empty())
            return S_FALSE; // nothing of SQLite's to check
        std::error_code error;
        const auto size = std::filesystem::file_size(qbwin::WideToUtf8(path), error);
        std::vector<CVQCatModuleRepairPtr> modules;
        std::vector<CVQCatModuleFileCheckI::FileCheck> checks;
        if (!error && size >= moduleChecksFrom) {
            for (const auto& [guid, module] : m_modules) {
                auto repair = VQQueryInterface<CVQCatModuleRepairI>(module, IID_CVQCatModuleRepairI);
                auto alone = VQQueryInterface<CVQCatModuleFileCheckI>(module, IID_CVQCatModuleFileCheckI);
                if (!repair || !alone)
                    continue;
                auto check = alone->PrepareFileCheck();
                if (!check)
                    continue;
                checks.push_back(std::move(check));
                modules.push_back(std::move(repair));
            }
        }
        auto stop = std::make_shared<std::atomic<bool>>(false);
        m_fileCheck = std::async(std::launch::async, [path, checks = std::move(checks), stop] {
            SFileCheck answer;
            answer.hr = RKDB::IntegrityCheckDatabaseFile(path, answer.said, stop.get());
            if (checks.empty() || *stop)
                return answer;
            RKDB::CConnectionPtr connection;
            const bool opened = SUCCEEDED(RKDB::OpenDatabaseFileAsOnDisk(path, connection, stop.get()));
            for (std::size_t i = 0; i < checks.size() && !*stop; ++i) {
                SRepairProblem problem;
                // A file the worker cannot read, or a check it cannot finish (memory), is
                // left to the modules' own checks: nothing may leave the worker.
                HRESULT hr = E_FAIL;
                try {
                    hr = opened ? checks[i](connection, *stop, problem) : E_FAIL;
                } catch (const std::exception&) {
                    hr = E_OUTOFMEMORY;
                }
                if (hr != S_FALSE)
                    answer.modulesFound.push_back(i);
            }
            return answer;
        });
        m_checkedOnWorker = std::move(modules);
        m_fileCheckStop = std::move(stop);
        return S_OK;
    } catch (const CVQError& e) {
        return CVQErrorGlobal::Store(e);
    } catch (const std::system_error&) {
        // No thread could be started: the caller checks on its own thread.
        return E_FAIL;
    }
}

bool CVQCatalog::IsFileCheckAnswered() const
{
    return m_fileCheck.valid() && m_fileCheck.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

bool CVQCatalog::IsCheckedOnWorker(const CVQCatModuleRepairI* module) const
{
    return m_fileCheck.valid() && std::any_of(m_checkedOnWorker.begin(), m_checkedOnWorker.end(),
                                              [module](const auto& checked) { return checked.get() == module; });
}

void CVQCatalog::FinishFileCheck(bool take) const
{
    if (!m_fileCheck.valid())
        return;
    if (!take)
        *m_fileCheckStop = true;
    const SFileCheck answer = m_fileCheck.get();
    const std::vector<CVQCatModuleRepairPtr> modules = std::move(m_checkedOnWorker);
    m_checkedOnWorker.clear();
    if (!take)
        return;
    // The worker read the file past this connection's lock, while pages this connection
    // wrote out may have been changing: what it found (or could not read) is confirmed here.
    std::wstring found;
    std::wstring said;
    if (answer.hr != S_OK && QuickCheckFile(said) != S_OK)
        found = DescribeFileDamage(said);
    for (std::size_t index : answer.modulesFound) {
        SRepairProblem problem;
        const HRESULT hr = modules[index]->CheckModule(problem);
        if (FAILED(hr))
            problem.text = L"The check of the catalogue failed.";
        // A finding counts whether or not the module says what it is.
        if (hr != S_FALSE)
            found += (found.empty() ? L"" : L"\n") + (problem.text.empty() ? kUndescribedDamage : problem.text);
    }
    if (found.empty())
        return;
    // Held already: what holds them stays said.
    HoldSaves(true, m_savesHeld && !m_damage.empty() ? m_damage + L"\n" + found : found);
}

HRESULT CVQCatalog::QuickCheckFile(std::wstring& said) const
{
    // The worker's answer is taken first: what the modules' checks found there holds, and
    // its look at the file's pages is made again here.
    FinishFileCheck(true);
    said.clear();
    try {
        auto connection = GetConnection();
        if (!connection)
            return S_OK; // nothing of SQLite's to check
        // The quick check first: the integrity check goes on from damaged pages to compare
        // the indexes over them, meets the damage as an error, and an error inside the
        // file's transaction can end it. Only the comparison of each index with its table
        // shows a table that reads another table's pages. The first findings are enough to
        // tell the user what is wrong.
        for (const wchar_t* check : {L"select quick_check from pragma_quick_check(10)",
                                     L"select integrity_check from pragma_integrity_check(10)"}) {
            auto command = connection->CreateCommand();
            command->SetText(check);
            std::shared_ptr<RKDB::CRecordSetI> rows;
            ThrowIfFailed(command->Execute(rows));
            bool sound = false;
            for (HRESULT hr = rows->MoveFirst(); SUCCEEDED(hr) && !rows->IsEOF(); hr = rows->MoveNext()) {
                std::shared_ptr<RKDB::CRecordI> record;
                ThrowIfFailed(rows->GetRecord(record));
                VARIANT value;
                ThrowIfFailed(record->GetValue(0, value));
                const std::wstring line = RKDB::VariantToText(value);
                if (line == L"ok") {
                    sound = true;
                    break;
                }
                said += (said.empty() ? L"" : L"; ") + line;
            }
            if (!sound)
                return S_FALSE;
        }
        return S_OK;
    } catch (const CVQError& e) {
        said = e.GetDescription();
        return CVQErrorGlobal::Store(e);
    }
}

HRESULT CVQCatalog::FindTablesReadingOtherTables(std::wstring& said) const
{
    said.clear();
    try {
        auto connection = GetConnection();
        if (!connection)
            return S_FALSE;
        std::vector<std::wstring> tables;
        ThrowIfFailed(RKDB::FindTablesReadingOtherTables(*connection, tables));
        if (tables.empty())
            return S_FALSE;
        std::wstring names;
        for (const std::wstring& table : tables)
            names += (names.empty() ? L"" : L", ") + table;
        said = std::wstring(kFileDamaged) + L": " + CatalogPartsInWords(tables) +
               L" are read from the wrong places in the file (its list of tables is damaged); the full repair puts "
               L"them back where it can tell which places are whose." +
               kFileDamageDetails + L"the tables " + names + L" read other tables' pages.";
        return S_OK;
    } catch (const CVQError& e) {
        said = e.GetDescription();
        return CVQErrorGlobal::Store(e);
    }
}

std::wstring CVQCatalog::DescribeFileDamage(const std::wstring& said) const
{
    return FileDamageText(GetConnection().get(), said);
}

HRESULT CVQCatalog::RebuildFileIndexes()
{
    try {
        CheckValid();
        auto connection = GetConnection();
        if (!connection)
            return S_FALSE;
        static constexpr const wchar_t* kSavepoint = L"CNTX_RebuildIndexes";
        ThrowIfFailed(connection->BeginTransaction(RKDB::kTransDeferred, kSavepoint));
        auto command = connection->CreateCommand();
        command->SetText(L"reindex");
        const HRESULT hr = command->Execute();
        std::wstring said;
        if (SUCCEEDED(hr) && QuickCheckFile(said) == S_OK)
            return connection->Commit(kSavepoint);
        // Taken back and ended, as far as the damage lets it; what is left is for the full repair.
        if (SUCCEEDED(connection->Rollback(kSavepoint)))
            connection->Commit(kSavepoint);
        return FAILED(hr) ? hr : S_FALSE;
    } catch (const CVQError& e) {
        return CVQErrorGlobal::Store(e);
    }
}

HRESULT CVQCatalog::MendFilePages(std::vector<std::wstring>& damaged, std::wstring& kept)
{
    damaged.clear();
    kept.clear();
    if (const HRESULT refused = RefuseUnlessValid(); FAILED(refused))
        return refused;
    std::wstring said;
    if (!GetConnection() || QuickCheckFile(said) == S_OK)
        return S_FALSE;
    if (IsModified())
        return CVQErrorGlobal::Store(CVQError(E_UNEXPECTED, L"The damaged file is mended only while the catalogue "
                                                            L"holds no unsaved changes."));
    // Tables that read other tables' pages are given their own back by the salvage; where it
    // cannot tell which pages are whose, it refuses and the file stays as it is.
    const bool misplaced = FindTablesReadingOtherTables(said) == S_OK;
    std::vector<CVQCatModulePtr> detached;
    try {
        DetachAll(&detached);
        HRESULT hr = m_fileMgr->MendFile(damaged, kept);
        if (FAILED(hr) && misplaced)
            hr = CVQErrorGlobal::Store(CVQError(VQ_E_CAT_DAMAGED, L"The file is damaged and was left as it is: " +
                                                                      CVQErrorGlobal::Snapshot().GetDescription()));
        AttachAll(detached);
        // The indexes' files, and their checksums, are what the mended file holds.
        ReloadSearchIndexChecksums();
        MarkInvalidIfFileLost();
        return hr;
    } catch (const CVQError& e) {
        const HRESULT hr = CVQErrorGlobal::Store(e);
        ReloadSearchIndexChecksums();
        RecoverAttach(detached);
        return hr;
    }
}

HRESULT CVQCatalog::MendFileOf(const std::wstring& path, std::vector<std::wstring>& damaged, std::wstring& kept)
{
    damaged.clear();
    kept.clear();
    std::shared_ptr<CVQCatalog> file;
    HRESULT hr = OpenCatalogFile(path, file);
    if (FAILED(hr))
        return hr;
    hr = file->MendFilePages(damaged, kept);
    file->Close();
    return hr;
}

HRESULT CVQCatalog::GetStorageRoot(std::shared_ptr<CVQStorageI>& root) const
{
    root.reset();
    try {
        CheckValid();
        auto connection = GetConnection();
        if (!connection)
            return E_FAIL;
        return RKDB::OpenTableStorage(connection, kTblCMStorage, false, root);
    } catch (const CVQError& e) {
        return CVQErrorGlobal::Store(e);
    }
}

HRESULT CVQCatalog::FindUnreachableStorages(RKDB::SUnreachableStorageRows& found) const
{
    found = {};
    const auto connection = GetConnection();
    if (!connection)
        return S_FALSE;
    return RKDB::FindUnreachableStorageRows(*connection, kTblCMStorage, found);
}

HRESULT CVQCatalog::PlaceStorage(LONGLONG row, LONGLONG parent, const std::wstring& name)
{
    if (const HRESULT refused = RefuseUnlessValid(); FAILED(refused))
        return refused;
    const auto connection = GetConnection();
    if (!connection)
        return E_UNEXPECTED;
    return RKDB::PlaceStorageRow(*connection, kTblCMStorage, row, parent, name);
}

HRESULT CVQCatalog::BeginTransaction(const std::wstring& name, std::shared_ptr<CVQCatalogTransactionContext>& context)
{
    context.reset();
    try {
        CheckValid();
        std::shared_ptr<CDWSFilesLayoutI> layout;
        m_fileMgr->GetLayout(layout);
        VQVerifyNotNull(layout);
        auto connection = layout->GetConnection();
        VQVerifyNotNull(connection);
        auto made = std::make_shared<CVQCatalogTransactionContext>(shared_from_this(), connection, name);
        FlushAll();
        // The file is always inside its exclusive transaction, so this is a savepoint.
        ThrowIfFailed(connection->BeginTransaction(RKDB::kTransDeferred, name));
        made->m_ended = false;
        SavepointBegun(*made);
        context = std::move(made);
        return S_OK;
    } catch (const CVQError& e) {
        return CVQErrorGlobal::Store(e);
    }
}
