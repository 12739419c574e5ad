#pragma once
// The item-access prompt of the copy of catalogued files (214): CVQDlgPathAccessCopyCmdImpl,
// whose end code tells the copy to skip the file (9751), the disc (9752) or to stop
// (Cancel). Called on the copy's worker: the dialog is shown on the GUI thread.

#include "services/commands/copy/CCmdISAccessI.h"

namespace QBUI {

class CCmdISAccessCopyCmdImpl : public CCmdISAccessI {
public:
    // mountTable: the mount table its prompts watch (the process's own when empty).
    explicit CCmdISAccessCopyCmdImpl(std::string mountTable = std::string()) : m_mountTable(std::move(mountTable)) {}
    bool RequestAccess(const CVQInfOriginPtr& origin, const std::wstring& path, const std::wstring& displayName,
                       EMode mode, int& endCode, std::wstring& reachedPath) override;

private:
    std::string m_mountTable;
};

} // namespace QBUI
