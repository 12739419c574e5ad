/*
 * Keeps the history as a list of item ids and an index into it. A set-current message from the
 * observed model leads through Update to RecordCurrent, which cuts the forward part and appends.
 * GoBack and GoForward move the index, and ShowEntry makes that item current in the model, with
 * m_navigating set so that the echo is not recorded. The collection built by SetISList is
 * separate, and clearing the history leaves it alone.
 */
#include "app/navigation/CISViewNavigationContext.h"

#include "app/core/VQISRefHelpers.h"
#include "app/events/VQAppCoreEvents.h"
#include "app/messages/CVQMVCMsgISBaseImpl.h"
#include "app/models/CVQAppModelISViewImpl.h"
#include "app/models/VQISLoadHelpers.h"
#include "core/errors/VQError.h"
#include "model/sorting/ISSort.h"
#include "uifw/routing/VQHandlerGuard.h"

namespace QBUI {

CISViewNavigationContext::CISViewNavigationContext(std::shared_ptr<CVQAppModelISViewImpl> model)
    : m_model(std::move(model))
{
    VQVerifyNotNull(m_model);
    SetSubject(m_model.get());
}

// Leaves the model before m_model may release it.
CISViewNavigationContext::~CISViewNavigationContext() { SetSubject(nullptr); }

void CISViewNavigationContext::Update(RKMVC::CSubjectI*, int, RKMVC::CMessageI* message)
{
    if (!message || m_navigating || !VQMsgAs<CVQMVCMsgISSetCurrentImpl>(message))
        return;
    RunHandlerGuarded(L"CISViewNavigationContext::Update", [&] {
        RecordCurrent();
    });
}

void CISViewNavigationContext::RecordCurrent()
{
    // With five entries and index 1, last is 4 and the resize keeps entries 0 and 1, so the new id
    // lands at index 2. An item made current twice in a row gets two entries.
    const auto last = static_cast<int>(m_history.size()) - 1;
    if (!m_history.empty() && m_index < last)
        m_history.resize(static_cast<std::size_t>(m_index) + 1);
    CVQISPtr item;
    ThrowIfFailed(m_model->LoadCurrentIS(item));
    VQVerifyNotNull(item);
    m_history.push_back(item->GetID());
    m_index = static_cast<int>(m_history.size()) - 1;
}

bool CISViewNavigationContext::CanGoBack() const { return !m_history.empty() && m_index > 0; }

bool CISViewNavigationContext::CanGoForward() const
{
    return !m_history.empty() && m_index < static_cast<int>(m_history.size()) - 1;
}

void CISViewNavigationContext::GoBack()
{
    if (!CanGoBack())
        return;
    --m_index;
    ShowEntry();
}

void CISViewNavigationContext::GoForward()
{
    if (!CanGoForward())
        return;
    ++m_index;
    ShowEntry();
}

void CISViewNavigationContext::ShowEntry()
{
    SISKey key;
    MakeISKey(m_history[static_cast<std::size_t>(m_index)], key);
    CVQISPtr item;
    ThrowIfFailed(LoadISByRef(key, item));
    // The model's 5002 comes back to this context: it is not a visit to record.
    m_navigating = true;
    try {
        m_model->SetCurrentIS(item, 1, 0);
    } catch (...) {
        // A flag left set would make Update ignore later visits, so the throwing path resets it
        // too.
        m_navigating = false;
        throw;
    }
    m_navigating = false;
}

bool CISViewNavigationContext::SetISList(const SISKeyArray& keys)
{
    // The old list goes first, so that a failed read leaves the collection empty; the new one
    // moves in after sorting and conversion.
    SISKeyArray().swap(m_collection);
    try {
        const CVQISColExPtr items = KeysToISColEx(keys);
        CVQISColExPtr sorted;
        SortISColByText(sorted, *items, L"SDAAls", false, true);
        SISKeyArray ordered;
        VQVerify(ISColToKeys(*sorted, ordered));
        m_collection = std::move(ordered);
    } catch (const CVQError&) {
        return false;
    }
    CVQEvent<VQAppCore::CEvtISViewCurrentISColChanged>::Fire({});
    return true;
}

void CISViewNavigationContext::ClearHistory()
{
    // -1 goes with the empty list; the next recorded item becomes entry 0.
    m_index = -1;
    std::vector<ULONGLONG>().swap(m_history);
    m_navigating = false;
}

bool CISViewNavigationContext::OnCatalogOpened(const VQAppCore::CEvtCatOpenCatalog&, CVQCmdCallbackI*)
{
    ClearHistory();
    return true;
}

bool CISViewNavigationContext::OnCatalogClosed(const VQAppCore::CEvtCatCloseCatalog&, CVQCmdCallbackI*)
{
    ClearHistory();
    return true;
}

} // namespace QBUI
