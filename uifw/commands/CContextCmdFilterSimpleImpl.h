#pragma once
// Allows exactly the commands of a static id array ended by kAppCommandTableEnd.

#include "uifw/commands/CAppCommandsInfoI.h"
#include "uifw/commands/CContextCmdFilterI.h"

namespace RKUIMFC {

class CContextCmdFilterSimpleImpl : public CContextCmdFilterI {
public:
    // The array is not owned and must outlive the filter.
    explicit CContextCmdFilterSimpleImpl(const DWORD* ids) : m_ids(ids) {}
    bool IsAllowed(DWORD commandId) override;

private:
    const DWORD* m_ids;
};

} // namespace RKUIMFC
