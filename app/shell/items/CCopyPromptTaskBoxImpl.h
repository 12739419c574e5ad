#pragma once
// The prompt of a copy conflict in the window UI: the program's task box with the copy's
// button set, the warning icon and the verification check box. Called on the copy's
// worker; the box is shown on the GUI thread, owned by the copy progress dialog.

#include "services/commands/copy/CVQCopyPromptI.h"

namespace QBUI {

class CCopyPromptTaskBoxImpl : public CVQCopyPromptI {
public:
    int Ask(std::uintptr_t owner, const std::wstring& text, UINT buttonSet, const std::wstring& verificationText,
            bool& verified) override;
};

} // namespace QBUI
