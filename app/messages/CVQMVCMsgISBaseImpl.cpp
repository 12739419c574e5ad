/*
 * Turns items and item events into the payloads of the added, changed and deleted messages.
 * Constructors taking an item derive its key through KeyOf, while those taking ready-made arrays
 * move them in unchecked.
 */
#include "app/messages/CVQMVCMsgISBaseImpl.h"

#include "app/core/VQISRefHelpers.h"
#include "core/errors/VQError.h"
#include "model/events/ItemModelEvents.h"
#include "model/item/CEvtISViewISChanged2.h"

namespace {

SISKey KeyOf(const CVQISI& item)
{
    SISKey key;
    // Any result but 1 raises the internal error, so no message is built around an unusable key.
    VQVerify(GetISRef(item, key) == 1);
    return key;
}

} // namespace

CVQMVCMsgISAddedImpl::CVQMVCMsgISAddedImpl(const CVQISI& item) : CVQMVCMsgISBaseImpl(kKind), m_keys{KeyOf(item)} {}

CVQMVCMsgISAddedImpl::CVQMVCMsgISAddedImpl(SISKeyArray keys) : CVQMVCMsgISBaseImpl(kKind), m_keys(std::move(keys)) {}

CVQMVCMsgISChangedImpl::CVQMVCMsgISChangedImpl(const CISChangedEvt& event) : CVQMVCMsgISBaseImpl(kKind)
{
    m_records.reserve(event.GetChanges().size());
    for (const CISChangedEvt::SChange& change : event.GetChanges()) {
        SISChangeRecord record;
        MakeISKey(change.id, record.key);
        // The change kind goes into value1 here and value2 keeps its default 0. An event with
        // changes for ids 7 and 9 gives two records in that order.
        record.value1 = static_cast<LONG>(change.kind);
        m_records.push_back(record);
    }
}

CVQMVCMsgISChangedImpl::CVQMVCMsgISChangedImpl(const VQAppCore::CEvtISViewISChanged2& event)
    : CVQMVCMsgISBaseImpl(kKind)
{
    // Checked before the dereference below. Unlike the constructor above, the change kind lands in
    // value2, so a receiver cannot tell the two layouts apart by message kind alone.
    VQVerifyNotNull(event.GetItem());
    m_records.push_back({KeyOf(*event.GetItem()), static_cast<LONG>(event.GetValue()),
                         static_cast<LONG>(event.GetChangeKind())});
}

CVQMVCMsgISChangedImpl::CVQMVCMsgISChangedImpl(const CVQISI& item, LONG value1, LONG value2)
    : CVQMVCMsgISBaseImpl(kKind), m_records{{KeyOf(item), value1, value2}}
{
}

CVQMVCMsgISChangedImpl::CVQMVCMsgISChangedImpl(SISChangeRecords records)
    : CVQMVCMsgISBaseImpl(kKind), m_records(std::move(records))
{
}

CVQMVCMsgISDeletedImpl::CVQMVCMsgISDeletedImpl(SISKeyArray keys) : CVQMVCMsgISBaseImpl(kKind), m_keys(std::move(keys)) {}
