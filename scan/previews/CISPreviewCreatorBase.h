#pragma once
// The common part of the preview creators: every creator can be switched off in a profile
// (60001 false, 60002 true), has no display texts, names its option ids once, and reads its
// integer options from its current option set.

#include "catalog/previews/CISPreviewDataI.h"

#include "model/coreobjects/CISPreviewCreatorI.h"
#include "model/coreobjects/CVQCoreObjectBaseImpl.h"

#include "core/archive/VQPropSetHelpers.h"

#include <span>

namespace VQISPreview {

class CISPreviewCreatorBase : public CVQCoreObjectBaseImpl<CISPreviewCreatorI> {
public:
    // options: the creator's option ids, a static array.
    CISPreviewCreatorBase(std::wstring name, WORD version, std::span<const PropID> options)
        : CVQCoreObjectBaseImpl(std::move(name), version), m_options(options)
    {
    }

protected:
    // Growth step of the memory file a preview is written into.
    static constexpr DWORD kMemFileGrowStep = 1024;

    bool GetOptionIDs(const PropID*& ids, std::size_t& count) override
    {
        ids = m_options.data();
        count = m_options.size();
        return true;
    }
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

private:
    std::span<const PropID> m_options;
};

} // namespace VQISPreview
