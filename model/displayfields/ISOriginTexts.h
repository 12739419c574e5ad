#pragma once
// The texts that describe where an item was scanned from, for the source-disc field and
// the item-access commands.

#include "model/item/CVQISI.h"

#include <string>

struct SISOriginTexts {
    std::wstring ownerName; // display name of the item that holds the origin (the disc entry)
    std::wstring serial;
    std::wstring label;
    std::wstring driveKind; // display text of the drive kind
};

// False, texts untouched, when the item has no origin (or a CVQError comes on the way).
bool GetISOriginTexts(const CVQISPtr& item, SISOriginTexts& texts);
