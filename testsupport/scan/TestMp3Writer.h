#pragma once
// Small MP3 files made by the test: silent MPEG-1 Layer III frames (128 kbit/s, 44.1 kHz,
// 417 bytes each, no padding) with an optional ID3v2.4 or APE tag written by TagLib.

#include <filesystem>
#include <optional>
#include <string>

namespace qbtest {

struct SMp3Spec {
    int frames = 400; // 400 frames: 10.4 seconds
    bool mono = false;
    enum class ETag { None, Id3v2Utf16, Id3v2Utf8, Id3v2Latin1, Ape } tag = ETag::None;
    std::wstring title = {};
    std::wstring artist = {};
    unsigned track = 0;
    unsigned year = 0;
};

inline constexpr int kTestMp3FrameBytes = 417;
inline constexpr int kTestMp3KiloBits = 128;

// Fails the current test when the file cannot be written or tagged.
void WriteTestMp3(const std::filesystem::path& file, const SMp3Spec& spec);

} // namespace qbtest
