#pragma once
// The messages about catalogue items that the application models hand their observers. Each
// kind carries its own payload; a receiver looks at GetKind() first and reads the payload in
// that kind's form (VQMsgAs). Messages are passed by reference: a receiver that keeps
// anything copies it.

#include "model/item/CVQISI.h"
#include "model/item/SISKey.h"
#include "uifw/mvc/CMessageI.h"

#include <vector>

class CISChangedEvt;

namespace VQAppCore {
class CEvtISViewISChanged2;
}

// Message kinds.
enum : DWORD {
    kMsgISBase = 5001,
    kMsgISSetCurrent = 5002,
    kMsgISAdded = 5003,
    kMsgISChanged = 5004,
    kMsgISChangeSelection = 5005,
    kMsgISDeleted = 5006,
    kMsgCurrentISColChange = 5007,
};

class CVQMVCMsgISBaseImpl : public RKMVC::CMessageI {
public:
    CVQMVCMsgISBaseImpl() = default;
    DWORD GetKind() const override { return m_kind; }

protected:
    explicit CVQMVCMsgISBaseImpl(DWORD kind) : m_kind(kind) {}

private:
    DWORD m_kind = kMsgISBase;
};

// The current item of the item-view model changed; the value is the caller's (1 unless set).
class CVQMVCMsgISSetCurrentImpl : public CVQMVCMsgISBaseImpl {
public:
    static constexpr DWORD kKind = kMsgISSetCurrent;
    CVQMVCMsgISSetCurrentImpl() : CVQMVCMsgISBaseImpl(kKind) {}
    LONG GetValue() const { return m_value; }
    void SetValue(LONG value) { m_value = value; }
    LONG GetISRefs() const { return m_value; }

private:
    LONG m_value = 1;
};

// Items were added.
class CVQMVCMsgISAddedImpl : public CVQMVCMsgISBaseImpl {
public:
    static constexpr DWORD kKind = kMsgISAdded;
    // The item must have an id; else the internal error.
    explicit CVQMVCMsgISAddedImpl(const CVQISI& item);
    explicit CVQMVCMsgISAddedImpl(SISKeyArray keys);
    const SISKeyArray& GetISRefs() const { return m_keys; }

private:
    SISKeyArray m_keys;
};

// One changed item: its key and two values (for the item-changed event the change flags and
// 0; for the item-view-changed event that event's value and change kind).
struct SISChangeRecord {
    SISKey key;
    LONG value1 = 0;
    LONG value2 = 0;
    bool operator==(const SISChangeRecord&) const = default;
};
using SISChangeRecords = std::vector<SISChangeRecord>;

// Items changed.
class CVQMVCMsgISChangedImpl : public CVQMVCMsgISBaseImpl {
public:
    static constexpr DWORD kKind = kMsgISChanged;
    // One record per entry of the event, in the event's order.
    explicit CVQMVCMsgISChangedImpl(const CISChangedEvt& event);
    // One record: the event's item with its value and change kind.
    explicit CVQMVCMsgISChangedImpl(const VQAppCore::CEvtISViewISChanged2& event);
    CVQMVCMsgISChangedImpl(const CVQISI& item, LONG value1, LONG value2);
    explicit CVQMVCMsgISChangedImpl(SISChangeRecords records);
    const SISChangeRecords& GetISRefs() const { return m_records; }

private:
    SISChangeRecords m_records;
};

// The selection of the item-view model, or the current item of a detail model, changed.
class CVQMVCMsgISChangeSelectionImpl : public CVQMVCMsgISBaseImpl {
public:
    static constexpr DWORD kKind = kMsgISChangeSelection;
    CVQMVCMsgISChangeSelectionImpl() : CVQMVCMsgISBaseImpl(kKind) {}
};

// Items were deleted.
class CVQMVCMsgISDeletedImpl : public CVQMVCMsgISBaseImpl {
public:
    static constexpr DWORD kKind = kMsgISDeleted;
    explicit CVQMVCMsgISDeletedImpl(SISKeyArray keys);
    const SISKeyArray& GetISRefs() const { return m_keys; }

private:
    SISKeyArray m_keys;
};

// The current item collection of the item views changed.
class CVQMVCMsgCurrentISColChangeImpl : public CVQMVCMsgISBaseImpl {
public:
    static constexpr DWORD kKind = kMsgCurrentISColChange;
    CVQMVCMsgCurrentISColChangeImpl() : CVQMVCMsgISBaseImpl(kKind) {}
};

// The message as the class of its kind, or null when it is another kind (or none).
template <typename T>
const T* VQMsgAs(const RKMVC::CMessageI* message)
{
    if (!message || message->GetKind() != T::kKind)
        return nullptr;
    return static_cast<const T*>(message);
}
