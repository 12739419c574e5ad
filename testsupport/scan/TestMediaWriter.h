#pragma once
// Small media files made by the test with FFmpeg's encoders: a video (MPEG-4 part 2 unless
// another encoder is named) whose frames are flat colours that tell their time, with or
// without a silent audio track (MP2 unless another encoder is named), or the audio track
// alone.

#include <cstdint>
#include <algorithm>
#include <filesystem>

namespace qbtest {

struct SMediaSpec {
    int width = 64;
    int height = 48;
    int seconds = 10;
    int fps = 1;
    bool video = true;
    bool audio = false;
    int sampleRate = 44100;
    int channels = 2;
    std::int64_t audioBitRate = 128000;
    // FFmpeg's encoder names ("libx264", "libvpx", "aac", "libopus", ...); null for the defaults.
    const char* videoCodec = nullptr;
    const char* audioCodec = nullptr;
};

// Writes the file (the container comes from the extension: ".avi", ".mkv", ".mp4", ".webm",
// ".mp2", ...); fails the current test when FFmpeg refuses.
void WriteTestMedia(const std::filesystem::path& file, const SMediaSpec& spec);

// The grey level (0..255) of every pixel of the frame shown at a second; frames of seconds
// that differ by less than eleven differ by at least 20 levels.
int TestFrameGrey(int second);

// The same grey as it reaches RGB after decoding: video luma spans 16..235.
inline int TestFrameShownGrey(int second)
{
    return std::clamp((TestFrameGrey(second) - 16) * 255 / 219, 0, 255);
}

} // namespace qbtest
