#pragma once
// The accessor of archive members ("Acc7Z", "AccCHM"): the container of a member is its
// folder inside the archive. The archive file is reached through its own accessor (an
// archive inside an archive is first extracted into the temporary folder of the one that
// holds it, by name checks that keep it there), opened, and the folder handed out wrapped
// with the archive file's accessor; the accessor keeps the last folder it opened, so the
// archive stays open while it lives. Members are not on a medium directly.

#include "model/access/CAccessorI.h"
#include "model/access/CVQStrProcI.h"
#include "model/coreobjects/CVQCoreObjectBaseImpl.h"
#include "model/item/CVQISI.h"

#include "database/archives/CRKGetPasswordI.h"

#include <string>

namespace VQAcc {

class CAccessorArchiveImpl : public CVQCoreObjectBaseImpl<CAccessorI> {
public:
    // code: "Acc7Z" (passwords asked and remembered through passwords) or "AccCHM" (never
    // asked: passwords should be a provider that never asks).
    CAccessorArchiveImpl(std::wstring code, CVQISPtr item, CVQStrProcPtr processor, CRKGetPasswordPtr passwords);

    HRESULT OpenParentStorage(std::shared_ptr<CVQStorageI>& storage) override;
    bool GetSeparator(std::wstring& separator) override;
    bool IsDirectMedium() override { return false; }

private:
    CVQISPtr m_item;
    CVQStrProcPtr m_processor;
    CRKGetPasswordPtr m_passwords;
    bool m_remembers;
    std::shared_ptr<CVQStorageI> m_opened;
};

} // namespace VQAcc
