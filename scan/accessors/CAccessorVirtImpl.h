#pragma once
// The accessor of virtual folders and web links ("AccVirt"): nothing on a medium stands
// behind them, so there is no container, no separator and no physical data.

#include "model/access/CAccessorI.h"
#include "model/coreobjects/CVQCoreObjectBaseImpl.h"

namespace VQAcc {

class CAccessorVirtImpl : public CVQCoreObjectBaseImpl<CAccessorI> {
public:
    CAccessorVirtImpl();

    // E_UNEXPECTED.
    HRESULT OpenParentStorage(std::shared_ptr<CVQStorageI>& storage) override;
    bool GetSeparator(std::wstring&) override { return false; }
    bool IsDirectMedium() override { return false; }
};

} // namespace VQAcc
