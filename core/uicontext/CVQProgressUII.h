#pragma once
// The listener of a progress indicator (the visible progress bar in the window
// implementation). It reads range, position and text from the indicator it is given.

#include <memory>

class CVQProgressIndI;

class CVQProgressUII {
public:
    virtual ~CVQProgressUII() = default;
    // The range or the split of the indicator changed.
    virtual void OnStart(const std::shared_ptr<CVQProgressIndI>& indicator) = 0;
    // The position of the indicator changed.
    virtual void OnPosChanged(const std::shared_ptr<CVQProgressIndI>& indicator) = 0;
};

using CVQProgressUIPtr = std::shared_ptr<CVQProgressUII>;
