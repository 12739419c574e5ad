#pragma once
// Which item commands apply to catalogue items: the context menus of the item lists offer
// the commands that apply to every selected item, and the item commands that are enabled
// by the same question ask HasCommand.

#include "model/collections/CVQISCol.h"
#include "uifw/commands/CAppCommandSetBuilderBaseImpl.h"

#include <memory>
#include <optional>

class CVQCmdSetBuilderISImpl : public RKUIMFC::CAppCommandSetBuilderBaseImpl {
public:
    explicit CVQCmdSetBuilderISImpl(std::shared_ptr<const CVQISCol> items);

    std::size_t GetItemCount() override;
    bool IsCommandApplicable(std::size_t item, const RKUIMFC::SAppCommandGroupInfo& group,
                             const RKUIMFC::SAppCommandInfo& command) override;

private:
    bool IsOpenCommandApplicable(const CVQISPtr& item, DWORD command);
    // The update is judged on the whole collection, so it is offered for all items or none;
    // judged once, however many items ask.
    bool CanUpdate();

    std::shared_ptr<const CVQISCol> m_items;
    std::optional<bool> m_canUpdate;
};
