#pragma once
// The interface ids of the report engine's objects that callers ask for by GUID.

#include "platform/win/Guid.h"

namespace ISReport {

// A report object that is a data band.
inline constexpr GUID IID_CRptDataBandI =
    qbwin::MakeGuid(0x2E24ACD0, 0x5C03, 0x43DC, {0x84, 0x17, 0x03, 0x71, 0x13, 0x3C, 0x16, 0x09});
// A data set as the report and its bands read it.
inline constexpr GUID IID_CRptDataSetI =
    qbwin::MakeGuid(0xAF1529F7, 0x431B, 0x4105, {0xB2, 0x22, 0x18, 0x51, 0x80, 0xB1, 0xCA, 0xD5});
// The events a user data set asks for its rows.
inline constexpr GUID IID_CRptUserDataSetEventsI =
    qbwin::MakeGuid(0xCEB3AEB2, 0x78ED, 0x44CF, {0xBD, 0x69, 0x75, 0x9C, 0xA4, 0x94, 0x84, 0x52});

} // namespace ISReport
