#pragma once
// What the CDDB look-up of an audio CD gives one track, as the track driver writes it.

#include "platform/win/WinTypes.h"

#include <string>
#include <vector>

struct SCDATrackInfo {
    std::wstring title;
    std::wstring artist; // the disc's artist when the track names none
    std::wstring album;  // the disc's title
    WORD trackNumber = 0; // from 1, in the order of the disc record
    WORD year = 0;
    std::wstring extText;
    std::wstring genre;
};

using CDATrackInfos = std::vector<SCDATrackInfo>;
