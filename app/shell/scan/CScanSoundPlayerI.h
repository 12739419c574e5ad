#pragma once
// The end sound of a scan: plays a sound file without waiting for it. A file that does not
// exist plays nothing and is no error. An empty path plays the program's own sound.

#include <memory>
#include <string>

namespace QBUI {

class CScanSoundPlayerI {
public:
    virtual ~CScanSoundPlayerI() = default;
    // True when the sound was started.
    virtual bool Play(const std::wstring& path) = 0;
};

using CScanSoundPlayerPtr = std::shared_ptr<CScanSoundPlayerI>;

// The program's own end sound ("sounds/scandone.wav" in the data folder).
std::wstring GetDefaultScanSoundPath();

} // namespace QBUI
