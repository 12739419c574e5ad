/*
 * Runs one scan as a single catalogue operation and settles whatever depends on how it ended.
 * Execute opens the transaction and the session, builds the run and prepares the drive; RunScan
 * shows the run and closes the session; OnScanSucceeded then stores the folders and the name. The
 * outcome travels back in result, failed and sessionClosed, which the end of Execute reads in a
 * fixed order: an open session is cancelled, the transaction is committed or rolled back, and only
 * then is a repair offered. The virtual methods let a derived command supply its own request, root
 * path and follow-up within this same sequence.
 */
#include "services/commands/scan/CVQCommandScanImpl.h"

#include "services/commands/scan/EntryFolders.h"
#include "services/commands/scan/ScanErrorFacts.h"

#include "scan/scanner/ScanPathRoots.h"

#include "catalog/catalog/CVQCatalogTransactionContext.h"
#include "catalog/module/CatalogGuids.h"
#include "catalog/sessions/CCatModuleI.h"
#include "catalog/sessions/CCmdCallbackScanImpl.h"
#include "catalog/sessions/CISReadingUICallbackI.h"

#include "model/helpers/ISAttrHelpers.h"

#include "core/files/VQPathHelpers.h"
#include "core/log/CRKLog.h"
#include "core/resources/VQResources.h"
#include "core/text/VQPathText.h"

#include <ctime>

namespace {

constexpr const wchar_t* kOperation = L"CVQCommandScanImpl::Execute";

// A missing module or interface raises an error that Execute catches and turns into a result of
// false, so a caller that gets a reader can use it without a null check.
std::shared_ptr<VQReadISMedia::CCatModuleI> MediaReaderOf(const CVQCatalog& catalog)
{
    CVQCatModulePtr module;
    VQVerify(catalog.GetModule(GUID_CM_ISMediaReader, &module));
    auto reader = VQQueryInterface<VQReadISMedia::CCatModuleI>(module, IID_VQReadISMediaCatModuleI);
    VQVerifyNotNull(reader);
    return reader;
}

} // namespace

// m_common is copied out of params before params is moved into m_params. Members are initialised
// in the order the class declares them, so m_common must stay declared ahead of m_params.
CVQCommandScanImpl::CVQCommandScanImpl(CVQCatalogPtr catalog, SScanCommandParams params, SScanCommandSeams seams)
    : m_catalog(std::move(catalog)), m_seams(std::move(seams)), m_common(params), m_params(std::move(params))
{
}

// m_params stays default-constructed here, so a class built this way has to override
// MakeRunRequest, GetRootPath and OnScanSucceeded, which read it.
CVQCommandScanImpl::CVQCommandScanImpl(CVQCatalogPtr catalog, const SScanCommonParams& common,
                                       SScanCommandSeams seams)
    : m_catalog(std::move(catalog)), m_seams(std::move(seams)), m_common(common)
{
}

// Clearing out first means that an unknown iid returns false with a null pointer. The cast to
// CVQCommandI comes before the conversion to void because the receiver can only cast back to the
// type the pointer had at that moment.
bool CVQCommandScanImpl::QueryInterface(const GUID& iid, std::shared_ptr<void>& out)
{
    out.reset();
    if (iid == IID_CVQCommandI)
        out = std::static_pointer_cast<CVQCommandI>(shared_from_this());
    return static_cast<bool>(out);
}

bool CVQCommandScanImpl::Execute(const CVQUICntxPtr& uiContext)
{
    bool result = false;
    bool failed = false;
    CVQISMediaReaderCallbackPtr session;
    bool sessionClosed = false;
    // All the command writes (its items, its session's record) is one operation: kept when
    // the run succeeded, else taken back, so that a cancelled or failed command leaves the
    // catalogue as it found it.
    std::shared_ptr<CVQCatalogTransactionContext> operation;
    try {
        VQVerifyNotNull(m_catalog);
        VQVerifyNotNull(m_common.profile);
        VQVerify(m_seams.progress && m_seams.drivePreparer && m_seams.repairOffer);
        // Opened before the session, so that the session's own record falls under the same commit
        // or rollback.
        ThrowIfFailed(m_catalog->BeginTransaction(L"CNTX_ScanCommand", operation));
        const auto configurator = std::make_shared<VQScan::CActiveProfile>(m_common.profile);
        const auto sink = std::make_shared<CVQScanLogRTUI>();
        const auto callback =
            std::make_shared<CVQCmdCallbackScanImpl>(uiContext, sink, m_common.suppressWarnings, m_seams.discMatch);

        const auto reader = MediaReaderOf(*m_catalog);
        std::uint64_t sessionId = 0;
        ThrowIfFailed(reader->BeginSession(std::make_shared<VQReadISMedia::CISReadingUICallbackNullImpl>(uiContext),
                                           session, sessionId));
        VQVerifyNotNull(session);
        // The forwarding callback gets a raw pointer, so the local that owns callback has to
        // outlive the run. It does, as run is declared later and therefore destroyed first.
        const auto forwarding =
            std::make_shared<VQReadISMedia::CCmdCallbackScanImpl>(callback.get(), session, &ReadScanErrorFacts);

        CScanRun run(MakeRunRequest(std::make_shared<VQScan::CISScanner>(), uiContext, forwarding, configurator,
                                    CollectClearDataModules()));

        std::wstring root = GetRootPath();
        bool isFile = false;
        VQVerify(!root.empty() && PathExistsEx(root, &isFile));
        // A root that is itself a file cannot be prepared as a drive, so its parent folder is
        // passed on instead.
        if (isFile)
            root = PathGetParent(root);
        // When the drive does not become ready, result and failed both stay false: the session is
        // cancelled and the transaction rolled back, but no repair is offered.
        if (m_seams.drivePreparer->PrepareDrive(m_common.parentWindow, root)) {
            result = RunScan(run, sink, *session, sessionId, sessionClosed, failed);
            if (result)
                OnScanSucceeded();
        }
    } catch (const CVQError& error) {
        // failed is left alone, so an error during the set-up is logged without a repair offer.
        // Resetting result matters when the error came after a successful RunScan, as the
        // transaction must then be rolled back.
        CRKLog::Instance().LogVQError(kOperation, error);
        result = false;
    }
    // A session that no run filled (the drive was not ready, the run was cancelled, the
    // command failed on the way) is not kept as if a scan had happened.
    if (session && !sessionClosed) {
        // Has its own try block so that an error while cancelling cannot skip the end of the
        // transaction below.
        try {
            session->CancelSession();
        } catch (const CVQError& error) {
            CRKLog::Instance().LogVQError(kOperation, error);
        }
    }
    if (operation) {
        // A commit that fails turns the result to false, so the caller is not told of a scan whose
        // changes were not kept.
        const HRESULT ended = result ? operation->Commit() : operation->Rollback();
        if (FAILED(ended)) {
            CRKLog::Instance().LogPair(RKLOG_LEVEL_ERROR, L"The scan's changes could not be kept or taken back",
                                       CVQErrorGlobal::Snapshot().GetDescription());
            result = false;
        }
    }
    // Offered over the catalogue as it was before the command, which a repair may mend.
    if (failed) {
        try {
            m_seams.repairOffer->OnScanFailed(m_common.parentWindow, LoadResStringOrThrow(kScanFailedTextId),
                                              m_catalog);
        } catch (const CVQError& error) {
            CRKLog::Instance().LogVQError(kOperation, error);
        }
    }
    return result;
}

bool CVQCommandScanImpl::RunScan(CScanRun& run, const CVQScanLogRTUIPtr& sink, CVQISMediaReaderCallbackI& session,
                                 std::uint64_t sessionId, bool& sessionClosed, bool& failed)
{
    const SScanRunEnd end = m_seams.progress->Show(run, sink);
    if (!end.Succeeded()) {
        // Set before the call, here and ahead of EndSession, so that Execute does not cancel the
        // session a second time if the call throws.
        sessionClosed = true;
        session.CancelSession();
        // A cancelled run has neither succeeded nor failed, so it is not logged as an error and
        // brings no repair offer.
        failed = end.Failed();
        // The worker's own words.
        if (failed)
            CRKLog::Instance().LogVQError(kOperation, end.failure ? *end.failure : CVQError(end.result, L""));
        return false;
    }

    // Has to be set before the steps that follow: the session record uses it here, and
    // OnScanSucceeded uses it to find the entry.
    m_resultId = run.GetResultISID();
    const auto& status = run.GetScanStat();
    const std::uint32_t files = status ? static_cast<std::uint32_t>(status->GetFilesScanned()) : 0;
    // Called while the session is still open, since an override may add entries to it.
    OnSessionEnding(session, files);
    VQReadISMedia::CSessionInfo info(sessionId);
    info.SetFilesScanned(files);
    info.SetRootIS(m_resultId);
    info.SetScanPath(GetRootPath());
    info.SetType(VQReadISMedia::kSessionScan);
    info.SetStart(static_cast<std::int64_t>(std::time(nullptr)));
    sessionClosed = true;
    // A failure here costs only the session record. The method still returns true, so the scanned
    // items are committed.
    const HRESULT hr = session.EndSession(info);
    if (FAILED(hr))
        CRKLog::Instance().LogPair(RKLOG_LEVEL_WARNING, L"The scan session was not recorded", GetHResultLogText(hr));
    return true;
}

void CVQCommandScanImpl::FillCommonRequest(SScanRunRequest& request,
                                           const std::shared_ptr<VQScan::CISScanner>& scanner,
                                           const CVQUICntxPtr& uiContext,
                                           const std::shared_ptr<CVQCmdCallbackI>& callback,
                                           const std::shared_ptr<VQScan::CActiveProfile>& configurator) const
{
    // Each request gets a new status object, so running the command again does not continue the
    // figures of the run before.
    request.status = std::make_shared<VQScan::CScanStat>();
    request.callback = callback;
    request.catalog = m_catalog;
    request.uiContext = uiContext;
    request.scanner = scanner;
    request.configurator = configurator;
    request.logScanning = m_common.logScanning;
}

SScanRunRequest CVQCommandScanImpl::MakeRunRequest(const std::shared_ptr<VQScan::CISScanner>& scanner,
                                                   const CVQUICntxPtr& uiContext,
                                                   const std::shared_ptr<CVQCmdCallbackI>& callback,
                                                   const std::shared_ptr<VQScan::CActiveProfile>& configurator,
                                                   const std::vector<CVQCatModuleClearDataPtr>&)
{
    SScanRunRequest request;
    FillCommonRequest(request, scanner, uiContext, callback, configurator);
    request.paths = m_params.paths;
    request.parentId = m_params.parentId;
    request.foldersUnderDiscEntry = m_params.foldersUnderDiscEntry;
    return request;
}

// An empty result fails the check in Execute, which ends the command before any drive is prepared.
std::wstring CVQCommandScanImpl::GetRootPath()
{
    if (m_params.paths.empty())
        return std::wstring();
    return VQScan::GetScanPathRoot(m_params.paths.front());
}

void CVQCommandScanImpl::OnScanSucceeded()
{
    // Comes first because the naming below can return early, and the folders have to be stored in
    // those cases too.
    RememberEntryFolders();
    try {
        std::wstring name = m_params.entryName;
        // The default name is looked up only when the parameters give none. If there is no default
        // either, the entry keeps its present name.
        if (name.empty() && !VQScan::GetDefaultEntryName(GetRootPath(), name))
            return;
        if (name.empty())
            return;
        CVQISPtr entry;
        ThrowIfFailed(m_catalog->GetISModule()->GetIS(m_resultId, entry));
        SetISAlias(entry, name);
    } catch (const CVQError& error) {
        // The scan is done; the entry keeps the name the scan gave it.
        CRKLog::Instance().LogVQError(L"CVQCommandScanImpl::OnScanSucceeded", error);
    }
}

std::vector<CVQCatModuleClearDataPtr> CVQCommandScanImpl::CollectClearDataModules() const
{
    std::vector<CVQCatModuleClearDataPtr> modules;
    for (unsigned i = 0; i < m_catalog->GetModuleCount(); ++i) {
        auto module = VQQueryInterface<CVQCatModuleClearDataI>(m_catalog->GetModuleByIndex(i), IID_CVQCatModuleClearDataI);
        if (module)
            modules.push_back(std::move(module));
    }
    return modules;
}

void CVQCommandScanImpl::RememberEntryFolders()
{
    try {
        std::vector<std::wstring> folders;
        // A drive root scanned as a whole keeps no folder: the entry holds its whole medium.
        const bool whole = m_params.paths.size() == 1 && VQScan::IsScanPathRoot(m_params.paths.front());
        // Parts are joined with a slash whatever separator the path used: the parts Music and Live
        // become Music/Live. A root listed among several paths has no parts below it and is left
        // out.
        for (const std::wstring& path : whole ? std::vector<std::wstring>() : m_params.paths) {
            std::wstring below;
            for (const std::wstring& part : VQScan::SplitPathBelowRoot(path, VQScan::GetScanPathRoot(path)))
                below += (below.empty() ? L"" : L"/") + part;
            if (!below.empty())
                folders.push_back(below);
        }
        // An empty list is written as well, which replaces any folders stored earlier under this
        // id. A failure is only logged and does not undo the scan.
        const HRESULT hr = WriteEntryFolders(*m_catalog, m_resultId, folders);
        if (FAILED(hr))
            CRKLog::Instance().LogPair(RKLOG_LEVEL_WARNING, L"The scanned folders of the entry were not kept",
                                       GetHResultLogText(hr));
    } catch (const CVQError& error) {
        CRKLog::Instance().LogVQError(L"CVQCommandScanImpl::RememberEntryFolders", error);
    }
}
