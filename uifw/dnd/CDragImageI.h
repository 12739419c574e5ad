#pragma once
// The picture a drag shows under the cursor. The toolkit-free side only passes it from the
// dragged data to the window binding, which knows the concrete kind it made.

#include <memory>

namespace RKUIMFC {

class CDragImageI {
public:
    virtual ~CDragImageI() = default;
};

using CDragImagePtr = std::shared_ptr<CDragImageI>;

} // namespace RKUIMFC
