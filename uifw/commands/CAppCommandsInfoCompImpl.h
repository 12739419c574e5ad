#pragma once
// Several providers as one: their commands one after the other in provider order; the
// groups are the first provider's.

#include "uifw/commands/CAppCommandsInfoI.h"

#include <vector>

namespace RKUIMFC {

class CAppCommandsInfoCompImpl : public CAppCommandsInfoI {
public:
    // Providers are not owned and must outlive the composite.
    explicit CAppCommandsInfoCompImpl(CAppCommandsInfoI* first);
    void AddProvider(CAppCommandsInfoI* provider);

    std::size_t GetCommandCount() override;
    bool GetCommand(std::size_t index, SAppCommandInfo& command) override;
    std::size_t GetGroupCount() override;
    bool GetGroup(std::size_t index, SAppCommandGroupInfo& group) override;
    bool FindGroup(DWORD groupId, SAppCommandGroupInfo& group) override;

private:
    std::vector<CAppCommandsInfoI*> m_providers;
};

} // namespace RKUIMFC
