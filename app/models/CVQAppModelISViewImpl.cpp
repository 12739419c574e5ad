/*
 * Keeps the state that the item views share and reports its changes twice: to observers through
 * Notify, and to slots connected to the boost signals. SetCurrentIS and SetSelection compare with
 * what is stored, then store, notify and fire their signal last, so whoever asks back finds the
 * new state. Messages from elsewhere also enter through Notify, which removes deleted items from
 * the state before passing the message on.
 */
#include "app/models/CVQAppModelISViewImpl.h"

#include "app/core/VQISRefHelpers.h"
#include "app/messages/CVQMVCMsgISBaseImpl.h"
#include "app/models/VQISLoadHelpers.h"
#include "app/models/VQAppModelHelpers.h"
#include "core/errors/VQError.h"

#include <boost/signals2/signal.hpp>

#include <algorithm>

struct CVQAppModelISViewImpl::SSignals {
    boost::signals2::signal<void()> currentIS;
    boost::signals2::signal<void()> selection;
    boost::signals2::signal<void(const CVQMVCMsgISChangedImpl&)> changed;
    boost::signals2::signal<void()> currentISCol;
    boost::signals2::signal<void(const CVQMVCMsgISDeletedImpl&)> deleted;
};

CVQAppModelISViewImpl::CVQAppModelISViewImpl(CGuiExecutorPtr executor)
    : m_signals(std::make_unique<SSignals>()), m_executor(std::move(executor))
{
}

// Defaulted here, where SSignals is complete: unique_ptr cannot delete a type that the header only
// declares.
CVQAppModelISViewImpl::~CVQAppModelISViewImpl() = default;

void CVQAppModelISViewImpl::SetSelectionMessage(CGuiExecutorI::Task message)
{
    m_selectionMessage = std::move(message);
}

void CVQAppModelISViewImpl::SetCurrentIS(const CVQISPtr& item, LONG value, int hint)
{
    VQVerifyNotNull(item);
    // Only the ids are compared, so a repeated call for the same item sends nothing, even with
    // another value or hint.
    if (!m_current.IsNull() && static_cast<ULONGLONG>(m_current.id) == item->GetID())
        return;
    SISKey key;
    // Checked before m_current is assigned, so a failure leaves the former current item in place.
    VQVerify(GetISRef(*item, key) == 1);
    m_current = key;
    CVQMVCMsgISSetCurrentImpl message;
    message.SetValue(value);
    Notify(hint, &message);
    m_signals->currentIS();
}

HRESULT CVQAppModelISViewImpl::LoadCurrentIS(CVQISPtr& item) const
{
    if (m_current.IsNull())
        return E_FAIL;
    return LoadISByRef(m_current, item);
}

bool CVQAppModelISViewImpl::GetSelection(SISKey* focused, SISKeyArray* keys) const
{
    // With an empty selection nothing is copied, whatever m_focused holds.
    if (m_selection.empty())
        return false;
    bool copied = false;
    if (focused && !m_focused.IsNull()) {
        *focused = m_focused;
        copied = true;
    }
    if (keys) {
        *keys = m_selection;
        copied = true;
    }
    return copied;
}

// An empty stored selection never counts as the same, so setting an empty one twice notifies
// twice. Eleven identical keys exceed the limit of 10 and count as a change; ten in the same
// order, with the same focused key, do not.
bool CVQAppModelISViewImpl::IsSameSelection(const SISKey& focused, const SISKeyArray& keys) const
{
    // Comparing long selections costs more than the refresh it would save.
    return !m_selection.empty() && m_focused == focused && keys.size() <= kMaxComparedSelection &&
           keys == m_selection;
}

bool CVQAppModelISViewImpl::SetSelection(const SISKey& focused, const SISKeyArray& keys, int hint)
{
    if (IsSameSelection(focused, keys))
        return true;
    m_focused = focused;
    m_selection = keys;
    // Must precede the notification: an observer that calls GetSelectionIS would otherwise get the
    // previous selection's item.
    ReloadSelectionIS();

    CVQMVCMsgISChangeSelectionImpl message;
    Notify(hint, &message);
    if (m_executor && m_selectionMessage)
        m_executor->Post(m_selectionMessage);
    m_signals->selection();
    return false;
}

void CVQAppModelISViewImpl::ReloadSelectionIS()
{
    // Dropped first, so that an empty selection or a failed load cannot leave the old item behind.
    m_selectionIS.reset();
    const SISKey* key = !m_focused.IsNull() ? &m_focused : (m_selection.empty() ? nullptr : &m_selection.front());
    if (!key)
        return;
    CVQISPtr item;
    // An unreadable item leaves the selection without its item object.
    if (SUCCEEDED(LoadISByRef(*key, item)))
        m_selectionIS = std::move(item);
}

bool CVQAppModelISViewImpl::GetListFolderID(ULONGLONG& id) const
{
    id = m_listFolderId;
    return id != 0;
}

bool CVQAppModelISViewImpl::GetRememberedTargetID(ULONGLONG& id) const
{
    id = m_rememberedTargetId;
    return id != 0;
}

bool CVQAppModelISViewImpl::GetSelectionIS(CVQISPtr& item) const
{
    item = m_selectionIS;
    return item != nullptr;
}

void CVQAppModelISViewImpl::ForgetDeleted(const SISKeyArray& deleted)
{
    for (const SISKey& key : deleted) {
        if (m_current == key)
            m_current.Clear();
        // The held item is matched by id alone. No remaining item takes its place: GetSelectionIS
        // answers false until an item is set or loaded again.
        if (m_selectionIS && static_cast<ULONGLONG>(key.id) == m_selectionIS->GetID())
            m_selectionIS.reset();
        if (m_focused == key)
            m_focused.Clear();
        std::erase(m_selection, key);
    }
}

void CVQAppModelISViewImpl::Notify(int hint, RKMVC::CMessageI* message)
{
    // A slot that throws a standard exception other than bad_alloc ends only this step; the
    // observers are still told below.
    RunQuietly([&] {
        if (const auto* changed = VQMsgAs<CVQMVCMsgISChangedImpl>(message)) {
            m_signals->changed(*changed);
        } else if (const auto* deleted = VQMsgAs<CVQMVCMsgISDeletedImpl>(message)) {
            ForgetDeleted(deleted->GetISRefs());
            m_signals->deleted(*deleted);
        }
    });
    CVQAppModelBaseImpl::Notify(hint, message);
}

bool CVQAppModelISViewImpl::OnCatalogClosed(const VQAppCore::CEvtCatCloseCatalog&, CVQCmdCallbackI*)
{
    m_current.Clear();
    m_focused.Clear();
    SISKeyArray().swap(m_selection);
    m_selectionIS.reset();
    // Ids of the closing catalogue would name unrelated items of the next one.
    m_listFolderId = 0;
    m_rememberedTargetId = 0;
    return true;
}

bool CVQAppModelISViewImpl::OnCurrentISColChanged(const VQAppCore::CEvtISViewCurrentISColChanged&, CVQCmdCallbackI*)
{
    CVQMVCMsgCurrentISColChangeImpl message;
    Notify(0, &message);
    m_signals->currentISCol();
    return true;
}

// The returned connection does not disconnect when it is destroyed. A receiver that may die before
// the model must disconnect it or hold it in a scoped_connection.
boost::signals2::connection CVQAppModelISViewImpl::ConnectCurrentISChanged(const CSlot& slot)
{
    return m_signals->currentIS.connect(slot);
}

boost::signals2::connection CVQAppModelISViewImpl::ConnectSelectionChanged(const CSlot& slot)
{
    return m_signals->selection.connect(slot);
}

boost::signals2::connection CVQAppModelISViewImpl::ConnectISChanged(const CChangedSlot& slot)
{
    return m_signals->changed.connect(slot);
}

boost::signals2::connection CVQAppModelISViewImpl::ConnectCurrentISColChanged(const CSlot& slot)
{
    return m_signals->currentISCol.connect(slot);
}

boost::signals2::connection CVQAppModelISViewImpl::ConnectISDeleted(const CDeletedSlot& slot)
{
    return m_signals->deleted.connect(slot);
}
