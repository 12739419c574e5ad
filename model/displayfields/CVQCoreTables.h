#pragma once
// The process-wide core tables of the item model: the display fields and the version word
// of the engine's tables (2.0). The catalogue's tables (module factories, data-workspace
// readers, data converters) live in the catalogue registry, which the item model cannot
// reach; the start-up fills both.

#include "model/displayfields/CVQISPropDispInfoStorage.h"
#include "platform/win/WinTypes.h"

#include <memory>

class CVQCoreTables {
public:
    static constexpr WORD kVersion = 0x0200;

    // Makes the members anew, empty, and sets the version word (start-up, first step).
    void CreateMembers();
    // 0 until the members exist.
    WORD GetVersion() const { return m_version; }
    // Null until the members exist.
    const std::shared_ptr<CVQISPropDispInfoStorage>& GetDispInfoStorage() const { return m_dispInfo; }

private:
    std::shared_ptr<CVQISPropDispInfoStorage> m_dispInfo;
    WORD m_version = 0;
};

// The holder, created empty on first use; "Dead Reference Detected" after exit.
CVQCoreTables& GetCoreTables();
