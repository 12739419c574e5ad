#pragma once
// The item shown in an item view changed (fired by the application shell; a separate
// event type from CISChangedEvt with its own handler list).

#include "model/item/CVQISI.h"

namespace VQAppCore {

class CEvtISViewISChanged2 {
public:
    // Takes the item's module from the item as it is now; the change kind starts at 0.
    CEvtISViewISChanged2(CVQISPtr item, DWORD value);

    void SetChangeKind(DWORD kind) { m_changeKind = kind; }
    DWORD GetChangeKind() const { return m_changeKind; }
    const CVQISPtr& GetItem() const { return m_item; }
    const CVQCatModuleISPtr& GetModule() const { return m_module; }
    DWORD GetValue() const { return m_value; }

private:
    CVQISPtr m_item;
    CVQCatModuleISPtr m_module;
    DWORD m_value;
    DWORD m_changeKind = 0;
};

} // namespace VQAppCore
