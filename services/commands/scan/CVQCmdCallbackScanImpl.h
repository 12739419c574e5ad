#pragma once
// Answers the scanner's notifications for the scan and update commands: a scan error (134)
// goes to the scan-log sink and, unless warnings are suppressed, to the user as question 1
// (Retry 102, Ignore 103, anything else 101; suppressed: 103); several CDDB discs matching
// an audio CD (133) are offered to the disc-match choice, and the choice is written back
// into the sender. Items gone from the medium that carry notes or categories (136) are
// put to the user as question 11 (Yes removes them, No keeps them, Cancel stops the
// update), also with warnings suppressed. Any other notification is answered 0.
// Runs on the scan's worker.

#include "services/commands/scan/CAudioCDMatchChooserI.h"
#include "services/commands/scan/CVQScanLogRTUI.h"

#include "model/events/CVQCmdCallbackI.h"

#include "core/uicontext/CVQUICntxI.h"

class CVQCmdCallbackScanImpl : public CVQCmdCallbackI {
public:
    // The notification of a scan error.
    static constexpr LONG kNotifyScanError = 134;
    // Question 1: a failing item (Retry, Ignore, Cancel).
    static constexpr UINT kScanErrorQuestion = 1;
    static constexpr UINT kErrorTextId = 7106;       // %1: the item's path
    static constexpr UINT kErrorDetailTextId = 7137; // %1: the failing object, %2: the message
    // Question 11: items gone from the medium carry the user's data (Yes, No, Cancel).
    static constexpr UINT kVanishedQuestion = 11;
    static constexpr UINT kVanishedTextId = 46100;   // %1: how many items
    static constexpr UINT kVanishedDetailId = 46101; // %1: their paths
    static constexpr UINT kVanishedMoreId = 46102;   // %1: how many more

    CVQCmdCallbackScanImpl(CVQUICntxPtr uiContext, CVQScanLogRTUIPtr sink, bool suppressWarnings,
                           CAudioCDMatchChooserPtr discMatch = nullptr);

    void OnBreak() override {}
    LONG Notify(const SCmdCallbackInfo& info) override;

private:
    LONG OnScanError(const SCmdCallbackInfo& info);
    LONG OnSeveralDiscs(const SCmdCallbackInfo& info);
    LONG OnVanishedUserData(const SCmdCallbackInfo& info);

    CVQUICntxPtr m_uiContext;
    CVQScanLogRTUIPtr m_sink;
    bool m_suppressWarnings;
    CAudioCDMatchChooserPtr m_discMatch;
};
