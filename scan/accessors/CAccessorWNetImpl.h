#pragma once
// The accessor of the network neighbourhood's containers ("AccWNet"): domains, servers and
// shares have no container storage (E_FAIL); they are reached directly.

#include "model/access/CAccessorFactory.h"
#include "model/access/CAccessorI.h"
#include "model/coreobjects/CVQCoreObjectBaseImpl.h"

namespace VQAcc {

class CAccessorWNetImpl : public CVQCoreObjectBaseImpl<CAccessorI> {
public:
    CAccessorWNetImpl() : CVQCoreObjectBaseImpl<CAccessorI>(kAccWNet, 0x0100) {}

    HRESULT OpenParentStorage(std::shared_ptr<CVQStorageI>&) override { return E_FAIL; }
    bool GetSeparator(std::wstring& separator) override
    {
        separator = L"\\";
        return true;
    }
    bool IsDirectMedium() override { return true; }
};

} // namespace VQAcc
