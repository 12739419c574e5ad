#pragma once
// What a child progress indicator sees of its parent.

#include <cstddef>

class CVQPrgIndParentI {
public:
    virtual ~CVQPrgIndParentI() = default;
    virtual void OnChildProgress(std::size_t childIndex) = 0;
};
