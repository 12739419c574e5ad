/*
 * Takes a catalogue file through its life as the one open catalogue. Creating and opening both
 * prepare the catalogue in a local pointer, with its optional modules and save decision, and only
 * then publish it through TakeOpened, which sets the member and fires the opened event. Opening
 * adds a component check that may end in a repair offer, and whatever fails after the file has
 * opened closes the new catalogue again. Failures travel as result codes, with details in the
 * global error that some steps save and restore.
 */
#include "app/models/CVQAppModelCatalogImpl.h"

#include "app/commands/VQItemCommandTables.h"
#include "app/events/VQAppCoreEvents.h"
#include "app/models/VQCatalogCheck.h"
#include "catalog/catalog/CVQCatalog.h"
#include "catalog/module/CatalogCodes.h"
#include "catalog/module/CatalogGuids.h"
#include "core/errors/VQError.h"
#include "core/log/CRKLog.h"
#include "core/resources/VQResources.h"
#include "core/storage/CVQStorageFSImpl.h"
#include "scan/profiles/CProfilesManager.h"
#include "services/commands/profiles/CVQCommandScanProfileImportImpl.h"
#include "services/commands/profiles/CatalogScanProfiles.h"
#include "services/commands/scan/CCatalogRepairOfferHeadlessImpl.h"
#include "services/settings/CVQAppSettings.h"

std::wstring GetStdScanProfilesFolder() { return GetProgramDataSubfolder(kStdScanProfilesFolderName); }

CVQAppModelCatalogImpl::CVQAppModelCatalogImpl(std::shared_ptr<CVQAppSettings> settings)
    : m_settings(std::move(settings)), m_itemCommands(CreateItemCommandsInfo()),
      m_bookmarkCommands(CreateBookmarkCommandsInfo())
{
    // Null installs the headless offer, so CheckAndOfferRepair can dereference the pointer without
    // a test.
    SetRepairOffer(nullptr);
}

CVQAppModelCatalogImpl::~CVQAppModelCatalogImpl() = default;

bool CVQAppModelCatalogImpl::IsModified() { return m_catalog && m_catalog->IsModified(); }

void CVQAppModelCatalogImpl::OnAppExit()
{
    if (!m_catalog)
        return;
    // The member is emptied before the close, so GetCatalog already answers empty while the
    // catalogue shuts down.
    std::shared_ptr<CVQCatalog> catalog = std::move(m_catalog);
    m_catalog.reset();
    catalog->Close();
}

bool CVQAppModelCatalogImpl::GetISModule(const SISKey& key, std::shared_ptr<CVQCatModuleISI>& module) const
{
    try {
        // A failed check throws and is caught below, so a foreign key or a missing catalogue
        // becomes a plain false and the output stays untouched.
        VQVerify(key.extra == 0 && m_catalog != nullptr);
        module = m_catalog->GetISModule();
        return true;
    } catch (const CVQError&) {
        return false;
    }
}

void CVQAppModelCatalogImpl::SetRepairOffer(CCatalogRepairOfferPtr offer)
{
    m_repairOffer = offer ? std::move(offer) : std::make_shared<CCatalogRepairOfferHeadlessImpl>();
}

HRESULT CVQAppModelCatalogImpl::GetScanProfiles(std::shared_ptr<VQScan::CProfilesManager>& profiles) const
{
    try {
        VQVerifyNotNull(m_catalog);
        return LoadCatalogScanProfiles(*m_catalog, profiles);
    } catch (const CVQError& error) {
        return error.GetCode();
    }
}

void CVQAppModelCatalogImpl::LoadOptionalModules(CVQCatalog& catalog)
{
    for (const GUID* module : {&GUID_CM_AppStg, &GUID_CM_ISNotes, &GUID_CM_ISMediaReader, &GUID_CM_ISPreview,
                               &GUID_CM_ISFTIndex, &GUID_CM_ISBkmFolders})
        catalog.LoadModule(*module); // loaded already or not registered: skipped
}

void CVQAppModelCatalogImpl::ImportStdScanProfiles(const std::shared_ptr<CVQCatalog>& catalog)
{
    const std::wstring folder = GetStdScanProfilesFolder();
    try {
        std::shared_ptr<CVQStorageI> storage;
        if (FAILED(OpenStorageFS(folder, VQSTG_OPEN_EXISTING, storage)))
            return; // no standard profiles shipped
        auto profiles = std::make_shared<VQScan::CProfilesManager>();
        // A folder that does not open or load ends the import without a log entry; only failures
        // after this point reach the warning at the end.
        if (FAILED(profiles->Load(storage)))
            return;
        std::vector<GUID> ids;
        for (std::size_t i = 0; i < profiles->GetProfileCount(); ++i) {
            VQScan::SProfileInfo info;
            profiles->GetProfileInfoAt(i, info);
            ids.push_back(info.guid);
        }
        auto command = std::make_shared<CVQCommandScanProfileImportImpl>(catalog);
        command->SetFolderPath(folder);
        command->SetProfileSet(profiles);
        command->SetProfileIDs(ids);
        // Success leaves here. A false result falls through to the warning, and a thrown error is
        // logged first and then reaches the same warning.
        if (command->Execute(nullptr))
            return;
    } catch (const CVQError& error) {
        CRKLog::Instance().LogVQError(L"CVQAppModelCatalogImpl::ImportStdScanProfiles", error);
    }
    CRKLog::Instance().LogPair(RKLOG_LEVEL_WARNING, L"The standard scan profiles were not all imported", folder);
}

HRESULT CVQAppModelCatalogImpl::CheckAndOfferRepair(const std::shared_ptr<CVQCatalog>& catalog,
                                                    const std::wstring& path)
{
    std::vector<std::wstring> problems;
    if (const HRESULT checked = CheckCatalogComponents(*catalog, problems); FAILED(checked)) {
        // A check that cannot run over what the file holds says little: the file's pages
        // are checked, and tables that read others' pages looked for, so that a damaged file
        // is called damaged and its repair or salvage offered.
        const CVQError failure = CVQErrorGlobal::Snapshot();
        std::wstring said;
        if (catalog->QuickCheckFile(said) != S_OK)
            return CVQErrorGlobal::Store(CVQError(VQ_E_CAT_DAMAGED, catalog->DescribeFileDamage(said)));
        if (catalog->FindTablesReadingOtherTables(said) == S_OK)
            return CVQErrorGlobal::Store(CVQError(VQ_E_CAT_DAMAGED, said));
        // Neither probe found damage, so the first failure is put back and its own code returned,
        // keeping code and description in step.
        CVQErrorGlobal::Store(failure);
        return checked;
    }
    if (problems.empty())
        return S_OK;
    // The shell's offer owns its windows: the main window and its context.
    return OfferCatalogRepair(*m_repairOffer, 0, nullptr, catalog, path);
}

void CVQAppModelCatalogImpl::TakeOpened(const std::shared_ptr<CVQCatalog>& catalog, const std::wstring& path)
{
    // The member is set before the event so that handlers asking for the open catalogue get the
    // new one. The path is stored last, so a handler that throws leaves the previous path in the
    // record.
    m_catalog = catalog;
    CVQEvent<VQAppCore::CEvtCatOpenCatalog>::Fire({catalog});
    if (m_settings)
        m_settings->m_strLastCatalogPath = path;
}

HRESULT CVQAppModelCatalogImpl::CreateCatalog(const std::wstring& path)
{
    std::shared_ptr<CVQCatalog> catalog;
    const HRESULT hr = CVQCatalog::CreateNew(path, catalog);
    if (FAILED(hr))
        return hr;
    LoadOptionalModules(*catalog);
    catalog->SetSaveDecision(m_saveDecision);
    // Imported before the catalogue is announced, so handlers of the opened event already find the
    // profiles in it.
    ImportStdScanProfiles(catalog);
    TakeOpened(catalog, path);
    return S_OK;
}

HRESULT CVQAppModelCatalogImpl::OpenCatalog(const std::wstring& path, const std::function<void()>& closeCurrent)
{
    std::shared_ptr<CVQCatalog> catalog;
    // The callback closes the current catalogue partway through the open, so m_catalog may be
    // empty by the time this returns, even though the new catalogue is not yet taken.
    const HRESULT hr = CVQCatalog::Open(path, catalog, nullptr, [&] {
        if (closeCurrent)
            closeCurrent();
        else
            CloseCatalog();
    });
    if (FAILED(hr))
        return hr;
    HRESULT result = S_OK;
    try {
        LoadOptionalModules(*catalog);
        catalog->SetSaveDecision(m_saveDecision);
        // Without a worker the component check reads the pages itself.
        catalog->StartFileCheck();
        result = CheckAndOfferRepair(catalog, path);
        // The comparison is with S_OK because a declined repair gives 1, which counts as success
        // for an HRESULT but must still close the catalogue.
        if (result == S_OK) {
            TakeOpened(catalog, path);
            return S_OK;
        }
    } catch (const CVQError& error) {
        result = error.GetCode();
    }
    // This holds when TakeOpened had set the member and a handler of its event then threw; the
    // model must not keep a catalogue that is about to be closed.
    if (m_catalog == catalog)
        m_catalog.reset();
    // What the caller tells the user survives the close.
    const CVQError why = CVQErrorGlobal::Snapshot();
    catalog->Close();
    // The saved error is restored only when it describes the code being returned. After a declined
    // repair nothing is restored, since 1 is not a failure.
    if (FAILED(result) && why.GetCode() == result)
        CVQErrorGlobal::Store(why);
    return result;
}

HRESULT CVQAppModelCatalogImpl::CloseCatalog()
{
    if (!m_catalog)
        return S_OK;
    // The member stays set through the event and the close, so handlers can still reach the
    // catalogue. The local copy keeps it alive even if a handler drops the member. It is released
    // whatever the close answers, so a failed close also leaves no catalogue open.
    std::shared_ptr<CVQCatalog> catalog = m_catalog;
    CVQEvent<VQAppCore::CEvtCatCloseCatalog>::Fire({catalog});
    const HRESULT hr = catalog->Close();
    m_catalog.reset();
    return hr;
}
