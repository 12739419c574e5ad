#pragma once
// Which commands apply to items shown in a bookmark folder: showing the list folder, and
// the editing commands, of which deleting never applies to a stored root item.

#include "model/collections/CVQISCol.h"
#include "uifw/commands/CAppCommandSetBuilderBaseImpl.h"

#include <memory>

class CVQCmdSetBuilderISBkmImpl : public RKUIMFC::CAppCommandSetBuilderBaseImpl {
public:
    explicit CVQCmdSetBuilderISBkmImpl(std::shared_ptr<const CVQISCol> items);

    std::size_t GetItemCount() override;
    bool IsCommandApplicable(std::size_t item, const RKUIMFC::SAppCommandGroupInfo& group,
                             const RKUIMFC::SAppCommandInfo& command) override;

private:
    std::shared_ptr<const CVQISCol> m_items;
};
