#pragma once
// The accessor of files and folders on a mounted volume ("AccFS"; the audio-CD accessor is
// the same under "AccCDA"): its container is the folder that holds the item, or the drive
// root itself for a root (status 0x00860065). Folders are only ever opened, never created:
// a folder that has gone is "not found", and a scan never writes to the medium.

#include "model/access/CAccessorI.h"
#include "model/access/CVQStrProcI.h"
#include "model/coreobjects/CVQCoreObjectBaseImpl.h"
#include "model/item/CVQISI.h"

#include <string>

namespace VQAcc {

class CAccessorFSImpl : public CVQCoreObjectBaseImpl<CAccessorI> {
public:
    // code: "AccFS" or "AccCDA"; processor: rewrites the stored path into the present one.
    CAccessorFSImpl(std::wstring code, CVQISPtr item, CVQStrProcPtr processor);

    HRESULT OpenParentStorage(std::shared_ptr<CVQStorageI>& storage) override;
    bool GetSeparator(std::wstring& separator) override;
    bool IsDirectMedium() override { return true; }

private:
    CVQISPtr m_item;
    CVQStrProcPtr m_processor;
};

} // namespace VQAcc
