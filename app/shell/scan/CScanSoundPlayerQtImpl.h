#pragma once
// The end sound through the toolkit's sound effect. The effect is made on the first sound
// and kept, so that a sound goes on playing after Play returned. GUI thread.

#include "app/shell/scan/CScanSoundPlayerI.h"

#include <memory>

class QSoundEffect;

namespace QBUI {

class CScanSoundPlayerQtImpl : public CScanSoundPlayerI {
public:
    CScanSoundPlayerQtImpl();
    ~CScanSoundPlayerQtImpl() override;

    bool Play(const std::wstring& path) override;

private:
    std::unique_ptr<QSoundEffect> m_effect;
};

} // namespace QBUI
