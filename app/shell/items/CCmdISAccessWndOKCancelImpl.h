#pragma once
// The item-access prompt of the window UI: a task box that asks the user to insert the
// disc or connect the drive that holds a catalogued file or folder, and looks again when
// the user confirms (OK, or Retry in the copy's set), until the path is there or the user
// gives up. The open commands use the OK/Cancel set; the copy the set with Skip and Skip
// Disk. Any thread: the box is shown on the GUI thread.

#include "services/commands/copy/CCmdISAccessI.h"
#include "uifw/widgets/taskbox/VQTaskMessageBox.h"

namespace QBUI {

class CCmdISAccessWndOKCancelImpl : public CCmdISAccessI {
public:
    // buttonSet: TASKBOX_OK_CANCEL, or TASKBOX_RETRY_SKIP_SKIPDISK_CANCEL for the copy.
    explicit CCmdISAccessWndOKCancelImpl(UINT buttonSet = TASKBOX_OK_CANCEL) : m_buttonSet(buttonSet) {}

    bool RequestAccess(const CVQInfOriginPtr& origin, const std::wstring& path, const std::wstring& displayName,
                       EMode mode, int& endCode, std::wstring& reachedPath) override;

private:
    UINT m_buttonSet;
};

} // namespace QBUI
