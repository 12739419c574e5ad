/*
 * Keeps one item's details in step with the item-view model, leaving the module and the data to
 * the derived class through virtual hooks. Opening a catalogue takes the module; a selection event
 * then fetches the focused key and calls LoadDetails. Change and deletion messages arrive through
 * Notify, which reacts only when they name m_current. LoadDetails relies on a held module, so its
 * callers here test HasModule first.
 */
#include "app/models/CVQAppModelItemDetailBase.h"

#include "app/messages/CVQMVCMsgISBaseImpl.h"
#include "app/models/CVQAppModelISViewImpl.h"
#include "app/models/VQAppModels.h"
#include "core/errors/VQError.h"
#include "uifw/routing/VQHandlerGuard.h"

#include <algorithm>

namespace {

// The focused key of the item-view model in the application's list; false when there is no
// such model or no focused key.
bool GetFocusedSelectionKey(SISKey& key)
{
    const std::shared_ptr<CVQAppModelISViewImpl> view = FindAppModel<CVQAppModelISViewImpl>();
    SISKey focused;
    // GetSelection also answers false for an empty selection, so a focused key without selected
    // items counts as none. The caller's key is then left untouched.
    if (!view || !view->GetSelection(&focused, nullptr) || focused.IsNull())
        return false;
    key = focused;
    return true;
}

// Whether a record of the message names the key with the bit set in its second value.
bool HasChangeOfKind(const CVQMVCMsgISChangedImpl& message, const SISKey& key, LONG kindBit)
{
    // The second value is tested as a set of bits: for kindBit 1 a value of 3 matches (3 & 1 = 1),
    // a value of 2 does not.
    const SISChangeRecords& records = message.GetISRefs();
    return std::any_of(records.begin(), records.end(), [&](const SISChangeRecord& record) {
        return record.key == key && (record.value2 & kindBit) != 0;
    });
}

bool ContainsKey(const SISKeyArray& keys, const SISKey& key)
{
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

} // namespace

void CVQAppModelItemDetailBase::SetCurrentIS(const SISKey& key)
{
    if (!HasModule())
        return;
    RunHandlerGuarded(L"CVQAppModelItemDetailBase::SetCurrentIS", [&] {
        m_current = key;
        // A throw here skips the message below, though m_current already names the new item.
        LoadDetails();
        CVQMVCMsgISChangeSelectionImpl message;
        Notify(0, &message);
    });
}

void CVQAppModelItemDetailBase::Notify(int hint, RKMVC::CMessageI* message)
{
    RunHandlerGuarded(L"CVQAppModelItemDetailBase::Notify", [&] {
        if (const auto* changed = VQMsgAs<CVQMVCMsgISChangedImpl>(message)) {
            if (HasModule() && HasChangeOfKind(*changed, m_current, kDetailsChanged))
                OnDetailsChanged();
        } else if (const auto* deleted = VQMsgAs<CVQMVCMsgISDeletedImpl>(message)) {
            // The selection message sent by this nested call goes out before the deletion message
            // is passed on below.
            if (ContainsKey(deleted->GetISRefs(), m_current))
                SetCurrentIS(SISKey());
        }
    });
    CVQAppModelBaseImpl::Notify(hint, message);
}

bool CVQAppModelItemDetailBase::OnCatalogOpened(const VQAppCore::CEvtCatOpenCatalog& event, CVQCmdCallbackI*)
{
    // Dropped before the attempt, so the previous catalogue's module cannot survive a failure to
    // take the new one.
    DropModule();
    try {
        VQVerifyNotNull(event.catalog);
        TakeModule(*event.catalog);
    } catch (const CVQError&) {
        DropModule();
    }
    return true;
}

bool CVQAppModelItemDetailBase::OnCatalogClosed(const VQAppCore::CEvtCatCloseCatalog&, CVQCmdCallbackI*)
{
    DropModule();
    return true;
}

bool CVQAppModelItemDetailBase::OnSelectionChanged(const VQAppCore::CEvtISViewSelChanged&, CVQCmdCallbackI*)
{
    RunHandlerGuarded(L"CVQAppModelItemDetailBase::OnSelectionChanged", [&] {
        if (HasModule()) {
            // Cleared before the lookup: without a focused item the model must not go on naming
            // the previous one.
            m_current.Clear();
            OnSelectionStarts();
            SISKey focused;
            if (GetFocusedSelectionKey(focused)) {
                m_current = focused;
                LoadDetails();
            }
        }
        CVQMVCMsgISChangeSelectionImpl message;
        Notify(0, &message);
    });
    return true;
}

bool CVQAppModelItemDetailBase::OnCurrentISColChanged(const VQAppCore::CEvtISViewCurrentISColChanged&,
                                                      CVQCmdCallbackI*)
{
    CVQMVCMsgCurrentISColChangeImpl message;
    Notify(0, &message);
    return true;
}
