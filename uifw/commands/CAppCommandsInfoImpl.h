#pragma once
// Command information over two static tables, each ended by a kAppCommandTableEnd row.

#include "uifw/commands/CAppCommandsInfoI.h"

namespace RKUIMFC {

class CAppCommandsInfoImpl : public CAppCommandsInfoI {
public:
    // The tables are not owned and must outlive the object.
    CAppCommandsInfoImpl(const SAppCommandGroupInfo* groups, const SAppCommandInfo* commands);

    std::size_t GetCommandCount() override { return m_commandCount; }
    bool GetCommand(std::size_t index, SAppCommandInfo& command) override;
    std::size_t GetGroupCount() override { return m_groupCount; }
    bool GetGroup(std::size_t index, SAppCommandGroupInfo& group) override;
    bool FindGroup(DWORD groupId, SAppCommandGroupInfo& group) override;

private:
    const SAppCommandGroupInfo* m_groups;
    const SAppCommandInfo* m_commands;
    std::size_t m_groupCount = 0;
    std::size_t m_commandCount = 0;
};

} // namespace RKUIMFC
