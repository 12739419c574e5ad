#pragma once
// A user-defined category of the catalogue's categories module (which makes and owns
// them). Ids are signed 64-bit: the root 0, every stored category positive.
// Other names: GetName = GetText, SetName = SetText.

#include "platform/win/WinTypes.h"

#include <memory>
#include <string>

class CVQISCategoriesColROEx;

class CVQISCategoryI {
public:
    virtual ~CVQISCategoryI() = default;
    virtual LONGLONG GetID() const = 0;
    virtual std::wstring GetText() const = 0;
    // Checks and stores the name and announces the change (CCtgChangedEvt).
    virtual void SetText(const std::wstring& text) = 0;
    // Empty for the root.
    virtual std::shared_ptr<CVQISCategoryI> GetParent() const = 0;
    // The children in the order they were added, the collection's enumeration reset.
    virtual std::shared_ptr<CVQISCategoriesColROEx> GetChildren() = 0;
    // The names from below the root down to this one, joined by "/"; empty for the root.
    virtual std::wstring GetPath() const = 0;
};

using CVQISCategoryPtr = std::shared_ptr<CVQISCategoryI>;
