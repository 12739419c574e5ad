#pragma once
// The descriptions a folder's (or an archive's) description lists give its files: left by
// the description service in the container's element, inherited by every task below it,
// so that a subfolder without lists of its own is looked up in the nearest ancestor's.

#include "scan/descriptions/DescriptionFiles.h"
#include "scan/queue/CScanCntxHolder.h"
#include "scan/queue/CScanCntxI.h"

#include "platform/win/Guid.h"

#include <memory>
#include <string>

namespace VQScan {

// {279DDFF9-53C7-47B9-83B1-74CDA811E91A}
inline constexpr GUID IID_CScanCntxDescRetv =
    qbwin::MakeGuid(0x279DDFF9, 0x53C7, 0x47B9, {0x83, 0xB1, 0x74, 0xCD, 0xA8, 0x11, 0xE9, 0x1A});

class CScanCntxDescRetvImpl : public CScanCntxI, public std::enable_shared_from_this<CScanCntxDescRetvImpl> {
public:
    explicit CScanCntxDescRetvImpl(CDescriptionMapPtr map);

    // Answers only its own interface id.
    bool QueryInterface(const GUID& iid, std::shared_ptr<void>& out) override;
    bool IsInheritedByChildren() const override { return true; }
    // The description of the name (compared without regard to case).
    bool Lookup(const std::wstring& name, std::wstring& description) const;

private:
    CDescriptionMapPtr m_map;
};

// The holder's first description context; empty when there is none (or no holder).
std::shared_ptr<CScanCntxDescRetvImpl> FindDescriptionContext(const CScanCntxHolderPtr& holder);

} // namespace VQScan
