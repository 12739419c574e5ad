#pragma once
// The choice among several CDDB discs that match an audio CD (the shell shows its match
// dialog). Without one the current choice stays.

#include "scan/cddb/CDDBTypes.h"

#include "platform/win/WinTypes.h"

#include <memory>
#include <vector>

class CAudioCDMatchChooserI {
public:
    virtual ~CAudioCDMatchChooserI() = default;
    // True (OK) with the chosen index; false leaves the current choice. May throw CVQError.
    virtual bool Choose(const std::vector<VQCDDB::SDiscInfo>& discs, LONG current, LONG& chosen) = 0;
};

using CAudioCDMatchChooserPtr = std::shared_ptr<CAudioCDMatchChooserI>;
