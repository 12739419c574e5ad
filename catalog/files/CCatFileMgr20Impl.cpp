#include "catalog/files/CCatFileMgr20Impl.h"

#include "catalog/module/CatalogErrors.h"
#include "catalog/module/CatalogCodes.h"
#include "catalog/files/CDWSReader20Impl.h"
#include "catalog/schema/CatalogTableDescs.h"
#include "catalog/workspace/CDWSFilesLayout20Impl.h"
#include "core/errors/VQError.h"
#include "core/files/VQPathHelpers.h"
#include "core/log/CRKLog.h"
#include "core/storage/VQFolderHelpers.h"
#include "database/interfaces/SQLiteCodes.h"
#include "database/settings/CVQSettingsFileRKDBImpl.h"
#include "database/sqlite/CDBEngineSQLiteImpl.h"
#include "database/sqlite/SQLiteFileCheck.h"
#include "platform/win/StrConv.h"
#include "platform/win/Win32Error.h"

#include <chrono>
#include <filesystem>
#include <thread>

namespace fs = std::filesystem;

namespace {

fs::path NativePath(const std::wstring& path) { return fs::path(qbwin::WideToUtf8(path)); }

void LogFailure(const wchar_t* operation, const CVQError& e)
{
    try {
        CRKLog::Instance().LogVQError(operation, e);
    } catch (...) {
        // The log may be gone at exit; the file is closed regardless.
    }
}

} // namespace

CCatFileMgr20Impl::CCatFileMgr20Impl(const std::wstring& path, const GUID& catalogGuid, bool create,
                                     std::shared_ptr<RKDB::CDBEngineI> engine)
    : m_path(path), m_catalogGuid(catalogGuid), m_engine(std::move(engine))
{
    if (!m_engine)
        m_engine = std::make_shared<RKDB::CDBEngineSQLiteImpl>();
    if (create)
        MoveOldFileAside();
    m_createPending = create;
    try {
        OpenFile(create);
    } catch (...) {
        if (m_connection)
            m_connection->Close();
        m_connection.reset();
        if (create)
            PutOldFileBack();
        m_createPending = false;
        throw;
    }
}

CCatFileMgr20Impl::~CCatFileMgr20Impl()
{
    try {
        DetachAll();
    } catch (const CVQError& e) {
        LogFailure(L"CCatFileMgr20Impl::~CCatFileMgr20Impl", e);
    } catch (...) {
        // The file is closed below regardless, and closing abandons what was not committed.
    }
    // Closing abandons the open transaction: everything since the last commit is lost.
    if (m_connection)
        m_connection->Close();
    m_connection.reset();
    m_layout.reset();
    try {
        if (m_createPending) {
            PutOldFileBack();
        } else {
            std::error_code ec;
            if (fs::is_regular_file(NativePath(m_path), ec) && fs::file_size(NativePath(m_path), ec) == 0 && !ec)
                fs::remove(NativePath(m_path), ec); // a new catalogue that was never saved
        }
    } catch (...) {
        // PutOldFileBack logs its own failure; the rest only tidies an empty file away.
    }
}

void CCatFileMgr20Impl::MoveOldFileAside()
{
    const fs::path target = NativePath(m_path);
    std::error_code ec;
    const fs::file_status status = fs::symlink_status(target, ec);
    if (ec || !fs::exists(status) || fs::is_directory(status))
        return; // nothing to keep; a folder makes the creation fail below
    // Beside the file, so that moving it is a rename within one file system.
    std::wstring folder = PathGetParent(m_path);
    if (folder.empty())
        folder = L".";
    std::wstring aside;
    ThrowIfFailed(MakeTempPath(folder, L"." + PathGetFileName(m_path) + L".replaced-", L"", aside));
    fs::rename(target, NativePath(aside), ec);
    if (ec) {
        fs::remove(NativePath(aside));
        throw CVQError(qbwin::HResultFromErrno(ec.value()), qbwin::Utf8ToWide(ec.message()));
    }
    m_oldFileAside = aside;
}

void CCatFileMgr20Impl::PutOldFileBack()
{
    std::error_code ec;
    if (m_oldFileAside.empty()) {
        fs::remove(NativePath(m_path), ec);
        return;
    }
    fs::rename(NativePath(m_oldFileAside), NativePath(m_path), ec);
    if (ec)
        LogFailure(L"CCatFileMgr20Impl::PutOldFileBack",
                   CVQError(qbwin::HResultFromErrno(ec.value()), qbwin::Utf8ToWide(ec.message())));
    else
        m_oldFileAside.clear();
}

void CCatFileMgr20Impl::FinishCreate()
{
    if (!m_createPending)
        return;
    m_createPending = false;
    std::error_code ec;
    if (!m_oldFileAside.empty()) {
        fs::remove(NativePath(m_oldFileAside), ec);
        m_oldFileAside.clear();
    }
    // The full-text folder of the file that was replaced. A link there, or inside it, is
    // removed itself and never followed.
    const std::wstring ext = L".vqidx";
    const std::wstring indexFolder = MakePath(m_path, nullptr, nullptr, nullptr, &ext);
    if (fs::exists(fs::symlink_status(NativePath(indexFolder), ec)) && !DeleteFolderTree(indexFolder))
        LogFailure(L"CCatFileMgr20Impl::FinishCreate", CVQError(E_FAIL, L"Cannot delete " + indexFolder));
}

void CCatFileMgr20Impl::OpenFile(bool create)
{
    m_connection = m_engine->CreateConnection();
    VQVerifyNotNull(m_connection);
    // A new file is made; an existing one is only ever opened.
    ThrowIfFailed(create ? m_connection->Create(m_path) : m_connection->Open(m_path));
    // Held for as long as the catalogue is open, so that no other program changes it.
    ThrowIfFailed(m_connection->BeginTransaction(RKDB::kTransExclusive, L""));
    m_layout = std::make_shared<CDWSFilesLayout20Impl>(m_connection, m_catalogGuid);
    if (create)
        CreateSettingsTable();
}

void CCatFileMgr20Impl::CreateSettingsTable()
{
    auto catalog = m_connection->GetCatalog();
    VQVerifyNotNull(catalog);
    CreateCatalogTable(*catalog, kTblSettings);
    CVQSettingsFileRKDBImpl settings(m_connection, kTblSettings);
    VQVerify(settings.SetString(kSettingEngineVersion, kEngineVersion20Text));
}

bool CCatFileMgr20Impl::GetPath(std::wstring* path)
{
    if (m_path.empty())
        return false;
    if (path)
        *path = m_path;
    return true;
}

HRESULT CCatFileMgr20Impl::GetSettings(std::shared_ptr<CVQSettingsFileI>& settings)
{
    if (!m_valid)
        return E_UNEXPECTED;
    try {
        settings = std::make_shared<CVQSettingsFileRKDBImpl>(m_connection, kTblSettings);
        return S_OK;
    } catch (const CVQError& e) {
        return CVQErrorGlobal::Store(e);
    }
}

void CCatFileMgr20Impl::AttachStorage(CDSTypeStorageI& dataSource, bool external)
{
    auto layout = external ? m_layout->GetFSExtLayout() : m_layout->GetSSLayout();
    std::shared_ptr<CVQStorageI> storage;
    ThrowIfFailed(layout->OpenStorage(dataSource.GetGUID(), storage));
    dataSource.Attach(storage);
}

namespace {

template <typename Set, typename Attach>
bool RegisterInto(bool valid, Set& set, const typename Set::value_type& dataSource, Attach attach)
{
    if (!valid || !dataSource || !set.insert(dataSource).second)
        return false;
    try {
        attach(*dataSource);
        return true;
    } catch (const CVQError& e) {
        CVQErrorGlobal::Store(e);
        set.erase(dataSource);
        return false;
    }
}

} // namespace

bool CCatFileMgr20Impl::RegisterRKDBDataSource(const std::shared_ptr<CDSTypeRKDBI>& dataSource)
{
    return RegisterInto(m_valid, m_rkdbSources, dataSource, [this](CDSTypeRKDBI& ds) { ds.Attach(m_connection); });
}

bool CCatFileMgr20Impl::RegisterSSDataSource(const std::shared_ptr<CDSTypeSSI>& dataSource)
{
    return RegisterInto(m_valid, m_ssSources, dataSource, [this](CDSTypeSSI& ds) { AttachStorage(ds, false); });
}

bool CCatFileMgr20Impl::RegisterFSExtDataSource(const std::shared_ptr<CDSTypeFSExtI>& dataSource)
{
    return RegisterInto(m_valid, m_fsExtSources, dataSource, [this](CDSTypeFSExtI& ds) { AttachStorage(ds, true); });
}

void CCatFileMgr20Impl::DetachAll()
{
    for (const auto& ds : m_rkdbSources)
        ds->Detach();
    for (const auto& ds : m_ssSources)
        ds->Detach();
    for (const auto& ds : m_fsExtSources)
        ds->Detach();
}

void CCatFileMgr20Impl::ReattachAll()
{
    for (const auto& ds : m_rkdbSources)
        ds->Attach(m_connection);
    for (const auto& ds : m_ssSources)
        AttachStorage(*ds, false);
    for (const auto& ds : m_fsExtSources)
        AttachStorage(*ds, true);
}

HRESULT CCatFileMgr20Impl::BeginExclusiveWithRetry()
{
    HRESULT hr = E_FAIL;
    for (int attempt = 0; attempt < kBeginAttempts; ++attempt) {
        if (attempt > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(kBeginRetryMs));
        hr = m_connection->BeginTransaction(RKDB::kTransExclusive, L"");
        if (SUCCEEDED(hr))
            return hr;
    }
    return hr;
}

void CCatFileMgr20Impl::GiveUpFile()
{
    m_valid = false;
    m_connection->Close();
}

bool CCatFileMgr20Impl::IsTransactionLost(CVQError* why) const
{
    if (m_lost) {
        if (why)
            *why = *m_lost;
        return true;
    }
    // The engine may have undone the transaction at a statement of any operation.
    return m_valid && m_connection && m_connection->IsTransactionLost(why);
}

HRESULT CCatFileMgr20Impl::BeginSave()
{
    if (!m_valid)
        return CVQErrorGlobal::Store(MakeNoLongerValidError(E_UNEXPECTED));
    if (FAILED(m_connection->CheckFileWritable()))
        return CVQErrorGlobal::Store(MakeFileNotWritableError(m_path, CVQErrorGlobal::Snapshot()));
    return S_OK;
}

HRESULT CCatFileMgr20Impl::CommitAndHoldAgain(bool compact)
{
    // The engine undoes a commit that fails half-way as a whole: what can be found out
    // before it is, and refuses with the transaction as it is.
    if (FAILED(m_connection->CheckFileWritable()) || FAILED(m_connection->ReserveCommitSpace()))
        return CVQErrorGlobal::Store(MakeFileNotWritableError(m_path, CVQErrorGlobal::Snapshot()));
    DetachAll();
    const HRESULT committed = m_connection->Commit(L"");
    if (FAILED(committed)) {
        const CVQError failure = CVQErrorGlobal::Snapshot();
        CVQError why;
        if (m_connection->IsTransactionLost(&why)) {
            // The file is as it was last saved; nothing may go on writing without its
            // transaction.
            m_lost = why;
            GiveUpFile();
            throw MakeChangesLostError(m_path, why);
        }
        ReattachAll();
        return CVQErrorGlobal::Store(MakeFileNotWritableError(m_path, failure));
    }
    HRESULT result = S_OK;
    if (compact)
        result = m_connection->Compact();
    const HRESULT begun = BeginExclusiveWithRetry();
    if (FAILED(begun)) {
        // Never go on outside a transaction: every later write would reach the file at once.
        GiveUpFile();
        throw MakeNoLongerValidError(begun);
    }
    ReattachAll();
    return result;
}

HRESULT CCatFileMgr20Impl::Commit()
{
    if (!m_valid)
        return CVQErrorGlobal::Store(MakeNoLongerValidError(E_UNEXPECTED));
    try {
        const HRESULT hr = CommitAndHoldAgain(false);
        return FAILED(hr) ? hr : S_OK;
    } catch (const CVQError& e) {
        return CVQErrorGlobal::Store(e);
    }
}

HRESULT CCatFileMgr20Impl::Compact()
{
    if (!m_valid)
        return CVQErrorGlobal::Store(MakeNoLongerValidError(E_UNEXPECTED));
    try {
        return CommitAndHoldAgain(true);
    } catch (const CVQError& e) {
        return CVQErrorGlobal::Store(e);
    }
}

HRESULT CCatFileMgr20Impl::WriteCopy(const std::wstring& path)
{
    if (!m_valid)
        return CVQErrorGlobal::Store(MakeNoLongerValidError(E_UNEXPECTED));
    // Read through this connection: the file is held, and its transaction holds the changes.
    return RKDB::CopyDatabase(*m_connection, path);
}

HRESULT CCatFileMgr20Impl::MendFile(std::vector<std::wstring>& damaged, std::wstring& kept)
{
    damaged.clear();
    kept.clear();
    if (!m_valid)
        return CVQErrorGlobal::Store(MakeNoLongerValidError(E_UNEXPECTED));
    DetachAll();
    try {
        const HRESULT hr = MendDetached(damaged, kept);
        ReattachAll();
        return hr;
    } catch (const CVQError& e) {
        if (m_valid)
            ReattachAll();
        return CVQErrorGlobal::Store(e);
    }
}

HRESULT CCatFileMgr20Impl::MendDetached(std::vector<std::wstring>& damaged, std::wstring& kept)
{
    // The new file beside the old one: the same file system, and a name nobody else takes.
    std::wstring folder = PathGetParent(m_path);
    if (folder.empty())
        folder = L".";
    const std::wstring name = PathGetFileName(m_path);
    std::wstring mended;
    ThrowIfFailed(MakeTempPath(folder, L"." + name + L".mended-", L"", mended));
    std::error_code ec;
    fs::remove(NativePath(mended), ec); // the salvage makes the file itself
    struct SRemove {
        fs::path path;
        ~SRemove()
        {
            std::error_code ignored;
            fs::remove(path, ignored);
        }
    } removeMended{NativePath(mended)};
    // Read through this connection: the file is held.
    HRESULT hr = RKDB::SalvageDatabase(*m_connection, mended, damaged);
    if (FAILED(hr))
        return hr;
    // The file goes back to what is on disk, unheld, for the copy over it.
    hr = m_connection->Rollback(L"");
    if (FAILED(hr)) {
        // The engine may have ended the transaction itself (at the damage it read). Inside
        // a transaction only a named savepoint could begin, so an unnamed begin that is
        // refused says that the file is still held as it was; one that succeeds holds it
        // again, to be let go once more.
        const HRESULT probe = m_connection->BeginTransaction(RKDB::kTransExclusive, L"");
        if (probe == RKDB::RKDB_E_BUSY) {
            GiveUpFile();
            throw MakeNoLongerValidError(hr);
        }
        if (FAILED(probe))
            return hr;
        hr = m_connection->Rollback(L"");
        if (FAILED(hr)) {
            GiveUpFile();
            throw MakeNoLongerValidError(hr);
        }
    }
    // The salvage cannot tell every loss (rows of another table under a damaged schema
    // entry read as its own): the file as it was stays beside it.
    hr = MakeTempPath(folder, name + L".damaged-", L"", kept);
    if (SUCCEEDED(hr)) {
        fs::copy_file(NativePath(m_path), NativePath(kept), fs::copy_options::overwrite_existing, ec);
        if (ec) {
            std::error_code ignored;
            fs::remove(NativePath(kept), ignored);
            kept.clear();
            hr = CVQErrorGlobal::Store(CVQError(qbwin::HResultFromErrno(ec.value()),
                                                L"A copy of the damaged file could not be kept: " +
                                                    qbwin::Utf8ToWide(ec.message())));
        }
    } else {
        kept.clear();
    }
    if (SUCCEEDED(hr))
        hr = RKDB::CopyDatabaseFileOver(*m_connection, mended);
    // The copy is whole or not done: a file left as it was needs no copy beside it.
    if (FAILED(hr) && !kept.empty()) {
        fs::remove(NativePath(kept), ec);
        kept.clear();
    }
    const HRESULT begun = BeginExclusiveWithRetry();
    if (FAILED(begun)) {
        GiveUpFile();
        throw MakeNoLongerValidError(begun);
    }
    return hr;
}
