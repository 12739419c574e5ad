/*
 * Keeps the catalogue's log of media readings on top of a data source that holds the rows. A scan
 * and a verification both start by creating a session, and the nested callback then turns failed
 * items and checksum mismatches into its entries. VerifyMedia runs that whole cycle itself, while
 * BeginSession hands the callback to the caller, who ends or cancels the session through it. The
 * session list is read on demand into m_sessions and counts only while m_sessionsValid is set.
 */
#include "catalog/sessions/CCatModuleImpl.h"

#include "catalog/catalog/CVQCatalog.h"
#include "catalog/module/CatalogGuids.h"
#include "catalog/sessions/ReadMediaFiles.h"
#include "model/attributes/CVQISAttribute.h"
#include "model/attrinfo/SAttrInfo.h"
#include "model/helpers/ISAttrHelpers.h"

#include <set>

namespace VQReadISMedia {

namespace {

constexpr const wchar_t* kCRCAttr = L"SDACRC";

// The stored checksum; false when it is null or was never stored. The internal error when
// the item's checksum attribute is not of the 32-bit kind.
bool StoredCRC(const CVQISPtr& item, std::uint32_t& crc)
{
    SAttrInfo info;
    VQVerify(item->GetAttrInfo(kCRCAttr, info) && info.dwType == ISATTR_DWORD);
    VARIANT value;
    // E_INVALIDARG is tested first, so the value is not looked at when the call gave none.
    if (GetISAttrVariant(item, kCRCAttr, &value) == E_INVALIDARG || value.vt == VT_NULL || value.vt == VT_EMPTY)
        return false;
    // Both kinds share the same four bytes of the VARIANT, so a checksum held as the signed value
    // -1 is read through ulVal as 0xFFFFFFFF.
    VQVerify(value.vt == VT_UI4 || value.vt == VT_I4);
    crc = value.ulVal;
    return true;
}

} // namespace

CCatModuleImpl::CISMediaReaderCallbackImpl::CISMediaReaderCallbackImpl(std::uint64_t sessionId,
                                                                       std::shared_ptr<CDataSourceI> dataSource,
                                                                       CISReadingUICallbackPtr ui)
    : m_sessionId(sessionId), m_dataSource(std::move(dataSource)), m_ui(std::move(ui))
{
    VQVerifyNotNull(m_dataSource);
}

bool CCatModuleImpl::CISMediaReaderCallbackImpl::OnItemRead(const CVQISPtr& item, const SISReadingRecord& record)
{
    try {
        VQVerifyNotNull(item);
        // Stays empty for an item that needs no entry: one read without error whose checksum
        // matches or was never stored.
        std::optional<HRESULT> result;
        if (FAILED(record.hr)) {
            result = record.hr;
        } else {
            std::uint32_t stored = 0;
            if (StoredCRC(item, stored) && stored != record.crc)
                result = kResultCRCMismatch;
        }
        // The entry keeps the checksum just read, not the stored one it was compared with.
        if (result)
            ThrowIfFailed(m_dataSource->AddEntry(m_sessionId, {item->GetID(), record.coreObject, *result, record.crc}));
        CVQUICntxPtr context = m_ui ? m_ui->GetUICntx() : nullptr;
        CVQBreakerPtr breaker = context ? context->GetBreaker() : nullptr;
        return !(breaker && breaker->IsBroken());
    } catch (const CVQError& e) {
        CVQErrorGlobal::Store(e);
        return false;
    }
}

HRESULT CCatModuleImpl::CISMediaReaderCallbackImpl::AddEntries(const std::vector<SSessionEntry>& entries)
{
    // Stops at the first failure; the entries added before it stay in the session until that is
    // cancelled.
    for (const SSessionEntry& entry : entries) {
        const HRESULT hr = m_dataSource->AddEntry(m_sessionId, entry);
        if (FAILED(hr))
            return hr;
    }
    return S_OK;
}

HRESULT CCatModuleImpl::CISMediaReaderCallbackImpl::EndSession(const CSessionInfo& info)
{
    return m_dataSource->UpdateSession(info);
}

HRESULT CCatModuleImpl::CISMediaReaderCallbackImpl::CancelSession() { return m_dataSource->DeleteSession(m_sessionId); }

CCatModuleImpl::CCatModuleImpl(std::shared_ptr<CDataSourceI> dataSource)
    : CCatModuleBase(GUID_CM_ISMediaReader, std::nullopt), m_dataSource(std::move(dataSource))
{
    // Checked before joining the events: when a constructor throws, its destructor does not run,
    // so LeaveEvents would not be called.
    VQVerifyNotNull(m_dataSource);
    JoinEvents();
}

CCatModuleImpl::~CCatModuleImpl() { LeaveEvents(); }

bool CCatModuleImpl::QueryInterface(const GUID& iid, std::shared_ptr<void>& out)
{
    return AnswerInterface<CCatModuleI>(iid, {IID_VQReadISMediaCatModuleI, IID_VQReadISMediaCatModuleI_Old}, out);
}

HRESULT CCatModuleImpl::Attach(const std::weak_ptr<CVQCatalog>& catalog)
{
    m_catalog = catalog;
    // Without a live catalogue m_items stays empty, and OnEvent then ignores every deletion.
    auto owner = catalog.lock();
    m_items = owner ? owner->GetISModule() : nullptr;
    m_sessionsValid = false;
    return S_OK;
}

HRESULT CCatModuleImpl::Detach()
{
    m_catalog.reset();
    m_items.reset();
    m_sessionsValid = false;
    return S_OK;
}

void CCatModuleImpl::OnSavepointEnded(bool kept)
{
    if (kept)
        return;
    m_sessionsValid = false;
    m_dataSource->ForgetReadRows();
}

HRESULT CCatModuleImpl::VerifyMedia(const CVQISPtr& root, const CISReadingUICallbackPtr& ui, std::uint64_t& sessionId)
{
    // The locked pointer also keeps the catalogue alive for as long as the reading runs.
    auto catalog = m_catalog.lock();
    if (!catalog)
        return E_UNEXPECTED;
    std::uint64_t id = 0;
    // Has its own try block because a failure here leaves no session to delete.
    try {
        ThrowIfFailed(m_dataSource->CreateSession(kSessionVerify, id));
    } catch (const CVQError& e) {
        return CVQErrorGlobal::Store(e);
    }
    HRESULT hr = E_FAIL;
    try {
        CISMediaReaderCallbackImpl callback(id, m_dataSource, ui);
        // Starts with the id alone. UpdateSession writes only the fields that are set, so the type
        // and start from CreateSession stay unless the info carries others.
        CSessionInfo info(id);
        hr = ReadMediaFiles(ui ? ui->GetUICntx() : nullptr, root, callback, info);
        if (SUCCEEDED(hr))
            hr = m_dataSource->UpdateSession(info);
    } catch (const CVQError& e) {
        hr = CVQErrorGlobal::Store(e);
    }
    m_sessionsValid = false;
    // The result of the delete is dropped so that the caller gets the error that ended the
    // reading; sessionId is left untouched.
    if (FAILED(hr)) {
        // No half-made session stays.
        m_dataSource->DeleteSession(id);
        return hr;
    }
    sessionId = id;
    return hr;
}

HRESULT CCatModuleImpl::BeginSession(const CISReadingUICallbackPtr& ui, CVQISMediaReaderCallbackPtr& callback,
                                     std::uint64_t& sessionId)
{
    m_sessionsValid = false;
    std::uint64_t id = 0;
    const HRESULT hr = m_dataSource->CreateSession(kSessionScan, id);
    if (SUCCEEDED(hr)) {
        callback = std::make_shared<CISMediaReaderCallbackImpl>(id, m_dataSource, ui);
        sessionId = id;
    }
    return hr;
}

bool CCatModuleImpl::LoadSessionCache()
{
    // A failed load leaves the flag false, so the next query tries again.
    if (!m_sessionsValid)
        m_sessionsValid = SUCCEEDED(m_dataSource->LoadSessions(m_sessions));
    return m_sessionsValid;
}

bool CCatModuleImpl::GetSessionCount(std::size_t& count)
{
    if (!LoadSessionCache())
        return false;
    count = m_sessions.size();
    return true;
}

bool CCatModuleImpl::GetSession(std::size_t index, CSessionInfoPtr& info)
{
    if (!LoadSessionCache() || index >= m_sessions.size())
        return false;
    info = m_sessions[index];
    return true;
}

bool CCatModuleImpl::GetSessionEntries(std::uint64_t sessionId, CSession& session)
{
    return SUCCEEDED(m_dataSource->GetSessionEntries(sessionId, session));
}

bool CCatModuleImpl::DeleteSession(std::uint64_t sessionId)
{
    // Cleared before the delete, so the list is read again even if the delete fails halfway.
    m_sessionsValid = false;
    return SUCCEEDED(m_dataSource->DeleteSession(sessionId));
}

bool CCatModuleImpl::DeleteAllSessions()
{
    m_sessionsValid = false;
    return SUCCEEDED(m_dataSource->DeleteAllSessions());
}

bool CCatModuleImpl::OnEvent(const CISDeletedEvt& event, CVQCmdCallbackI*)
{
    // Only deletions in this catalogue's own item module count; ids from another module could
    // equal ids logged here.
    if (event.takenBack || !event.module || event.module != m_items.lock())
        return true;
    try {
        m_sessionsValid = false;
        ThrowIfFailed(m_dataSource->DeleteForItems(std::set<std::uint64_t>(event.ids.begin(), event.ids.end())));
    } catch (const CVQError& e) {
        CVQErrorGlobal::Store(e);
    }
    return true;
}

} // namespace VQReadISMedia
