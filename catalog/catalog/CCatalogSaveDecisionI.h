#pragma once
// The user's choice when a save meets a catalogue whose check found damage: saving writes
// into the damaged file, which can lose what is still readable; repairing first mends what
// the check found and then saves; not saving leaves both for later. The window that asks
// fills it in; without one such saves are refused.

#include <memory>
#include <string>

class CCatalogSaveDecisionI {
public:
    virtual ~CCatalogSaveDecisionI() = default;
    enum class EChoice {
        kDontSave,   // the save is refused (VQ_E_CAT_DAMAGED)
        kSaveAnyway, // the file is written as it is
        kRepair,     // the save is refused (VQ_E_CAT_REPAIR_FIRST): the caller repairs, then saves
    };
    // What the user chose for the damaged catalogue. damage: what the check said (empty when
    // it said no more than that the catalogue needs a repair). canRepair: whether a repair
    // can run without losing the unsaved changes (damaged pages are mended only from the
    // file as it was saved); when not, kRepair is not to be offered. Asked on the thread
    // that saves.
    virtual EChoice SaveDamaged(const std::wstring& path, const std::wstring& damage, bool canRepair) = 0;
};

using CCatalogSaveDecisionPtr = std::shared_ptr<CCatalogSaveDecisionI>;
