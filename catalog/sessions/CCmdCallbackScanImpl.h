#pragma once
// Stands between a scan and its own command callback while a scan session is open: every
// scan error it is told of becomes one entry of the session per item (the first error of
// the item), then the notification goes on to the scan's callback.
//
// What a notification says about a scan error belongs to the scanning library above this
// one: it hands in the reader of those facts.

#include "catalog/sessions/CVQISMediaReaderCallbackI.h"
#include "model/events/CVQCmdCallbackI.h"

#include <functional>
#include <set>

namespace VQReadISMedia {

// The item being scanned, the object that failed (may be empty) and the error's HRESULT.
struct SScanErrorFacts {
    CVQISPtr item;
    CVQCoreObjectPtr coreObject;
    HRESULT hr = E_FAIL;
};

// False when the notification carries no scan error.
using ScanErrorReader = std::function<bool(const SCmdCallbackInfo& notification, SScanErrorFacts& facts)>;

class CCmdCallbackScanImpl : public CVQCmdCallbackI {
public:
    // inner: the scan's own callback (may be null: notifications then answer 0).
    CCmdCallbackScanImpl(CVQCmdCallbackI* inner, CVQISMediaReaderCallbackPtr session, ScanErrorReader reader);

    void OnBreak() override;
    LONG Notify(const SCmdCallbackInfo& notification) override;

private:
    CVQCmdCallbackI* m_inner;
    CVQISMediaReaderCallbackPtr m_session;
    ScanErrorReader m_reader;
    std::set<std::uint64_t> m_reported;
};

} // namespace VQReadISMedia
