#pragma once
// What a scan-error notification (134) says about its item, for the media-reading session
// that records the first error of each item.

#include "catalog/sessions/CCmdCallbackScanImpl.h"

// False for any other notification, or one without the scanner's error information.
bool ReadScanErrorFacts(const SCmdCallbackInfo& notification, VQReadISMedia::SScanErrorFacts& facts);
