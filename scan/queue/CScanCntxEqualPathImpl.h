#pragma once
// The path-substitution context: where the medium of a stored disc path is now. Its
// processor replaces the stored drive root at the start of a physical path by the root
// that holds the medium now. Inherited by every task below, so the substitution reaches
// the whole subtree.

#include "scan/queue/CScanCntxI.h"

#include "model/access/CStrProcSubstDiscPathImpl.h"

#include "platform/win/Guid.h"

#include <memory>
#include <string>

namespace VQScan {

// {97D9DA3B-DCC5-4CA4-B875-C4108D11606B}
inline constexpr GUID IID_CScanCntxEqualPath =
    qbwin::MakeGuid(0x97D9DA3B, 0xDCC5, 0x4CA4, {0xB8, 0x75, 0xC4, 0x10, 0x8D, 0x11, 0x60, 0x6B});

class CScanCntxEqualPathImpl : public CScanCntxI, public std::enable_shared_from_this<CScanCntxEqualPathImpl> {
public:
    // storedRoot: the drive root at the start of the stored paths; substitutionRoot: where
    // the medium is now. Both end with their separator.
    CScanCntxEqualPathImpl(std::wstring storedRoot, std::wstring substitutionRoot);

    bool QueryInterface(const GUID& iid, std::shared_ptr<void>& out) override;
    bool IsInheritedByChildren() const override { return true; }
    const std::shared_ptr<VQAcc::CStrProcSubstDiscPathImpl>& GetProcessor() const { return m_processor; }

private:
    std::shared_ptr<VQAcc::CStrProcSubstDiscPathImpl> m_processor;
};

} // namespace VQScan
