#pragma once
// The process-wide holder of the three resource modules:
//   slot 0 the current language module (by default the language module again),
//   slot 1 the language module (English, strings-1033.xml),
//   slot 2 the common module (strings-common.xml).
// It also holds the current string source of the UI (the "resource manager"): either
// slot 0's strings (the built-in language) or the string table of another language.
// Safe for concurrent readers; Load and the language switch replace things whole.

#include "core/resources/CResModule.h"

#include <array>
#include <memory>
#include <mutex>

class CResModules {
public:
    enum ESlot { SlotCurrent = 0, SlotLanguage = 1, SlotCommon = 2 };

    // Loads all three (the current one from languagePath when currentPath is empty);
    // installs them only when all three loaded, else keeps the previous ones and
    // answers false.
    bool Load(const std::wstring& commonPath, const std::wstring& languagePath, const std::wstring& currentPath = {});

    std::shared_ptr<const CResModule> GetModule(int slot) const;
    bool IsLoaded() const;

    // Null installs the module manager (slot 0's strings); otherwise the given table.
    void SetCurrentStrings(std::shared_ptr<const CResStringTable> table);
    bool UsesModuleStrings() const;
    // The table of the current string source; null while the module manager is installed.
    std::shared_ptr<const CResStringTable> GetCurrentStrings() const;
    // A string of the current string source.
    bool FindCurrentString(UINT id, std::wstring& text) const;

private:
    mutable std::mutex m_mutex;
    std::array<std::shared_ptr<const CResModule>, 3> m_slots;
    std::shared_ptr<const CResStringTable> m_current;
};

// The process-wide holder (created on first use; "Dead Reference Detected" after exit).
CResModules& CreateResModules();
CResModules& GetResModules();
