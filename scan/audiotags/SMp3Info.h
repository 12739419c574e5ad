#pragma once
// What the audio reader found in one file: the tag's texts and numbers and the audio
// properties, each valid when its bit of the presence mask is set.

#include "platform/win/WinTypes.h"

#include <string>

namespace VQScan {

struct SMp3Info {
    enum : DWORD {
        kTrack = 0x1,
        kTitle = 0x2,
        kArtist = 0x4,
        kAlbum = 0x8,
        kYear = 0x10,
        kComment = 0x20,
        kGenre = 0x40,
        kBitRate = 0x200,
        kChannels = 0x400,
        kSampleRate = 0x2000,
        kLength = 0x20000,
    };

    std::wstring title;
    std::wstring artist;
    std::wstring album;
    WORD track = 0;
    WORD year = 0;
    std::wstring comment;
    std::wstring genre;
    DWORD length = 0;     // seconds
    LONG bitRate = 0;     // kilobits per second
    DWORD sampleRate = 0; // hertz
    WORD channels = 0;
    DWORD mask = 0;
};

} // namespace VQScan
