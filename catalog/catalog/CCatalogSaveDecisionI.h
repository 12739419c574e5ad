#pragma once
// The user's choice when a save meets a catalogue whose check found damage: saving writes
// into the damaged file, which can lose what is still readable; not saving leaves the repair
// to be offered. The window that asks fills it in; without one such saves are refused.

#include <memory>
#include <string>

class CCatalogSaveDecisionI {
public:
    virtual ~CCatalogSaveDecisionI() = default;
    // True when the user chose to save the damaged catalogue as it is. damage: what the
    // check said (empty when it said no more than that the catalogue needs a repair). Asked
    // on the thread that saves.
    virtual bool SaveDamaged(const std::wstring& path, const std::wstring& damage) = 0;
};

using CCatalogSaveDecisionPtr = std::shared_ptr<CCatalogSaveDecisionI>;
