#pragma once
// The scan's choice among several CDDB discs through CVQDlgAudioCDMatch. Called on the
// scan's worker: the dialog is shown on the GUI thread.

#include "services/commands/scan/CAudioCDMatchChooserI.h"

class CAudioCDMatchChooserDlgImpl : public CAudioCDMatchChooserI {
public:
    bool Choose(const std::vector<VQCDDB::SDiscInfo>& discs, LONG current, LONG& chosen) override;
};
