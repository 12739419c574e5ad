/*
 * Opens the folder inside an archive that holds the given member. OpenParentStorage climbs from
 * the member to the archive file, has that file's own accessor supply a disk path, opens the
 * archive there and walks down to the inner folder. As that accessor may be of this same class, an
 * archive within an archive is resolved by recursion, one level per call.
 */
#include "scan/accessors/CAccessorArchiveImpl.h"

#include "catalog/items/CVQStgAccWrapper.h"

#include "model/access/CAccessorFactory.h"
#include "model/access/ISAccessHelpers.h"
#include "model/access/ISCatalogPaths.h"
#include "model/helpers/ISAttrHelpers.h"
#include "model/item/ISParentChain.h"

#include "database/archives/C7ZStorageImpl.h"

#include "core/errors/VQError.h"
#include "core/storage/CVQFSBindableStorageI.h"
#include "core/storage/VQStorageHelpers.h"

namespace VQAcc {

// By the time m_remembers is set, code has been moved into the base class, so the name is read
// back through GetName.
CAccessorArchiveImpl::CAccessorArchiveImpl(std::wstring code, CVQISPtr item, CVQStrProcPtr processor,
                                           CRKGetPasswordPtr passwords)
    : CVQCoreObjectBaseImpl<CAccessorI>(std::move(code), 0x0100), m_item(std::move(item)),
      m_processor(std::move(processor)), m_passwords(std::move(passwords)), m_remembers(GetName() == std::wstring(kAcc7Z))
{
}

bool CAccessorArchiveImpl::GetSeparator(std::wstring& separator)
{
    separator = L"\\";
    return true;
}

HRESULT CAccessorArchiveImpl::OpenParentStorage(std::shared_ptr<CVQStorageI>& storage)
{
    try {
        // The top member of the archive carries the code; the archive file is its parent.
        CVQISPtr topMember;
        VQVerify(FindISAccessorOwner(m_item, topMember));
        const CVQISPtr archiveItem = GetISParent(topMember);
        const CVQISPtr parent = GetISParent(m_item);
        VQVerifyNotNull(archiveItem);
        VQVerifyNotNull(parent);
        std::wstring innerFolder;
        // The path leads to the member's folder, not to the member: for docs\a.txt it is docs, and
        // for a member at the top it is empty, so the root itself is used.
        VQVerify(GetISRelativePath(archiveItem, parent, innerFolder));

        // The archive file's disk path through its own accessor.
        std::wstring code;
        VQVerify(FindISAccessorCode(archiveItem, code));
        CAccessorPtr archiveAccessor;
        VQVerify(CAccessorFactory::Instance().CreateAccessor(code, archiveItem, m_processor, archiveAccessor));
        std::shared_ptr<CVQStorageI> holder;
        HRESULT hr = archiveAccessor->OpenParentStorage(holder);
        if (FAILED(hr))
            return hr;
        const auto bindable = VQQueryInterface<CVQFSBindableStorageI>(holder, IID_CVQFSBindableStorageI);
        VQVerifyNotNull(bindable);
        std::wstring archivePath;
        // The old hr picks the branch before the new result overwrites it: an archive file that is
        // its own container gives its own path, any other is bound by name.
        hr = hr == VQ_S_ACC_STORAGE_IS_ITEM ? bindable->GetFSPath(archivePath)
                                            : bindable->BindToFS(GetISStringAttr(archiveItem, L"SDARPart"), archivePath);
        if (FAILED(hr))
            return hr;

        // A copy bound in an outer archive lives in that archive's temporary folder.
        S7ZStorageOptions options;
        // Holding the outer storage keeps that folder, and so the extracted copy, in place while
        // this archive is open.
        options.fileHolder = holder;
        std::shared_ptr<CVQStorageI> root;
        hr = C7ZStorageImpl::OpenRootStorage(archivePath, m_passwords, root, options);
        // Only after the archive has opened, so a password that failed is not remembered.
        if (hr == S_OK && m_remembers && m_passwords)
            m_passwords->RememberPassword(archivePath);
        if (FAILED(hr))
            return hr;
        std::shared_ptr<CVQStorageI> folder = root;
        if (!innerFolder.empty()) {
            hr = OpenStoragePath(root, innerFolder, VQSTG_OPEN_EXISTING, folder);
            if (FAILED(hr))
                return hr;
        }
        m_opened = std::make_shared<CVQStgAccWrapper>(folder, archiveAccessor);
        storage = m_opened;
        return S_OK;
    } catch (const CVQError& e) {
        return CVQErrorGlobal::Store(e);
    }
}

} // namespace VQAcc
