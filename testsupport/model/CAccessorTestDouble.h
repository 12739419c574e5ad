#pragma once
// Accessors for the path and locating tests, entered in the process-wide accessor factory
// under the program's codes by RegisterTestAccessors (once per process):
//   "AccFS"   separator '/', direct; opens the folder storage of the item's physical path
//             (through its string processor), or the drive root itself with status
//             0x00860065, as the file-system accessor does;
//   "AccVirt" no separator, not direct, E_UNEXPECTED;
//   "Acc7Z"   separator '\', not direct, E_FAIL.
// Every path the "AccFS" accessors opened is recorded in OpenedPaths().

#include "model/access/CAccessorI.h"
#include "model/access/CVQStrProcI.h"
#include "model/coreobjects/CVQCoreObjectBaseImpl.h"
#include "model/item/CVQISI.h"

#include <string>
#include <vector>

class CAccessorTestDouble : public CVQCoreObjectBaseImpl<VQAcc::CAccessorI> {
public:
    CAccessorTestDouble(std::wstring code, CVQISPtr item, CVQStrProcPtr processor);

    HRESULT OpenParentStorage(std::shared_ptr<CVQStorageI>& storage) override;
    bool GetSeparator(std::wstring& separator) override;
    bool IsDirectMedium() override;

    const CVQStrProcPtr& GetProcessor() const { return m_processor; }

private:
    CVQISPtr m_item;
    CVQStrProcPtr m_processor;
};

void RegisterTestAccessors();
std::vector<std::wstring>& OpenedPaths();
