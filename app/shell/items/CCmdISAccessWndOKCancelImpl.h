#pragma once
// The item-access prompt of the commands that open an item's file or folder (211, 212):
// CVQDlgPathAccessOkCancelImpl. Any thread: the dialog is shown on the GUI thread.

#include "services/commands/copy/CCmdISAccessI.h"

namespace QBUI {

class CCmdISAccessWndOKCancelImpl : public CCmdISAccessI {
public:
    // mountTable: the mount table its prompts watch (the process's own when empty).
    explicit CCmdISAccessWndOKCancelImpl(std::string mountTable = std::string()) : m_mountTable(std::move(mountTable)) {}
    bool RequestAccess(const CVQInfOriginPtr& origin, const std::wstring& path, const std::wstring& displayName,
                       EMode mode, int& endCode, std::wstring& reachedPath) override;

private:
    std::string m_mountTable;
};

} // namespace QBUI
