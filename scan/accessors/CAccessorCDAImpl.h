#pragma once
// The accessor of audio CDs ("AccCDA"). An audio CD has no file system: the disc is
// reached through its drive's device node, its folder is the list of its tracks
// (CVQStorageCDAImpl), and the root item is its own container (status 0x00860065). The
// disc is only opened, never created.

#include "model/access/CAccessorI.h"
#include "model/access/CVQStrProcI.h"
#include "model/coreobjects/CVQCoreObjectBaseImpl.h"
#include "model/item/CVQISI.h"

namespace VQAcc {

class CAccessorCDAImpl : public CVQCoreObjectBaseImpl<CAccessorI> {
public:
    CAccessorCDAImpl(CVQISPtr item, CVQStrProcPtr processor);

    HRESULT OpenParentStorage(std::shared_ptr<CVQStorageI>& storage) override;
    bool GetSeparator(std::wstring& separator) override;
    bool IsDirectMedium() override { return true; }

private:
    CVQISPtr m_item;
    CVQStrProcPtr m_processor;
};

} // namespace VQAcc
