#pragma once
// What the view commands need of a view that lists items out of their folders (search
// results, bookmark folders): its focused item. The real views answer it by its interface
// id; the placeholders do not, so "locate in catalogue" stays disabled until they come.

#include "model/item/SISKey.h"
#include "uifw/views/CAppViewI.h"

#include <memory>

namespace QBUI {

class CAppViewISI {
public:
    // {F0E4C0E3-1C7D-4D2C-BC8E-AB9D2FD3469A}
    static constexpr GUID GetIID()
    {
        return qbwin::MakeGuid(0xF0E4C0E3, 0x1C7D, 0x4D2C, {0xBC, 0x8E, 0xAB, 0x9D, 0x2F, 0xD3, 0x46, 0x9A});
    }

    virtual ~CAppViewISI() = default;
    // The key of the focused item; false when no item has the focus.
    virtual bool GetFocusedIS(SISKey& key) = 0;
};

using CAppViewISPtr = std::shared_ptr<CAppViewISI>;

// The view's item interface; empty when it does not answer it.
inline CAppViewISPtr QueryAppViewISI(const RKUIMFC::CAppViewPtr& view)
{
    return VQQueryInterface<CAppViewISI>(view, CAppViewISI::GetIID());
}

} // namespace QBUI
