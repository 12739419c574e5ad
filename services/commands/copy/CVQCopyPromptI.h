#pragma once
// The task-dialog prompt of a copy conflict (the window code implements it): the text, one
// of the button sets (VQCopy::kButtonSet*) and a verification check box whose state comes
// back with the pressed button. Called on the copy's worker thread.

#include "platform/win/WinTypes.h"

#include <cstdint>
#include <memory>
#include <string>

class CVQCopyPromptI {
public:
    virtual ~CVQCopyPromptI() = default;
    // The id of the pressed button (VQCopy::kButton*); verified tells whether the box was
    // checked. owner: the progress dialog's window, 0 when none runs.
    virtual int Ask(std::uintptr_t owner, const std::wstring& text, UINT buttonSet, const std::wstring& verificationText,
                    bool& verified) = 0;
};

using CVQCopyPromptPtr = std::shared_ptr<CVQCopyPromptI>;
