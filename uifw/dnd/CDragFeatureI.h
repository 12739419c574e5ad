#pragma once
// What a drag carries: its picture under the cursor and the kind that drop targets check.

#include "platform/win/WinTypes.h"
#include "uifw/dnd/CDragImageI.h"

#include <memory>

namespace RKUIMFC {

class CDragFeatureI {
public:
    virtual ~CDragFeatureI() = default;
    // May be empty: the drag then shows no picture.
    virtual CDragImagePtr CreateDragImage() = 0;
    virtual UINT GetKind() = 0;
};

using CDragFeaturePtr = std::shared_ptr<CDragFeatureI>;

} // namespace RKUIMFC
