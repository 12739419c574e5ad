#pragma once
// The common part of the preview creators: every creator can be switched off in a profile
// (60001 false, 60002 true), has no display texts, and reads its integer options from its
// current option set.

#include "catalog/previews/CISPreviewDataI.h"

#include "model/coreobjects/CISPreviewCreatorI.h"
#include "model/coreobjects/CVQCoreObjectBaseImpl.h"

#include "core/archive/VQPropSetHelpers.h"

namespace VQISPreview {

class CISPreviewCreatorBase : public CVQCoreObjectBaseImpl<CISPreviewCreatorI> {
public:
    CISPreviewCreatorBase(std::wstring name, WORD version) : CVQCoreObjectBaseImpl(std::move(name), version) {}

protected:
    void GetObjectFlags(bool& configurable, bool& switchable) override
    {
        configurable = false;
        switchable = true;
    }
    // The option's current value; fallback when it is missing or not an integer.
    LONG OptionInt(PropID id, LONG fallback)
    {
        LONG value = fallback;
        return GetPropInt(GetProps(), id, value) ? value : fallback;
    }
};

} // namespace VQISPreview
