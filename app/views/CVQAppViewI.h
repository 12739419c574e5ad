#pragma once
// The program's own interface of the views that take part in the open catalogue: the main
// frame binds them to a catalogue when its layout goes up, makes them let go before it
// closes, and tells them before a save so that pending edits are stored.

#include "core/errors/VQError.h"
#include "uifw/views/CAppViewI.h"

#include <memory>

class CVQCatalog;

namespace QBUI {

class CVQAppViewI {
public:
    // {5020282F-16FA-4758-ACE0-FA3719731400}
    static constexpr GUID GetIID()
    {
        return qbwin::MakeGuid(0x5020282F, 0x16FA, 0x4758, {0xAC, 0xE0, 0xFA, 0x37, 0x19, 0x73, 0x14, 0x00});
    }

    virtual ~CVQAppViewI() = default;
    virtual HRESULT Initialise(const std::shared_ptr<CVQCatalog>& catalog) = 0;
    // Drops every reference into the catalogue.
    virtual void Release() = 0;
    virtual void OnBeforeSave() = 0;
};

using CVQAppViewPtr = std::shared_ptr<CVQAppViewI>;

// The view's application-view interface; empty when the view does not answer it.
inline CVQAppViewPtr QueryVQAppViewI(const RKUIMFC::CAppViewPtr& view)
{
    return VQQueryInterface<CVQAppViewI>(view, CVQAppViewI::GetIID());
}

} // namespace QBUI
