#include "database/streams/CStgEnum.h"

namespace StgEnumHlpr {

CStgEnum::CStgEnum(std::shared_ptr<CVQStorageI> storage) : m_storage(std::move(storage))
{
    VQVerifyNotNull(m_storage);
    CStgAFSTreeNodeValue rootValue;
    rootValue.isStorage = 1;
    rootValue.kind = 0;
    rootValue.storage = m_storage;
    m_root = std::make_unique<CStgAFSTreeNode>(std::move(rootValue), nullptr, 0);
    m_walker = std::make_unique<CStgTreeWalker>(*m_root);
    VQVerify(!m_walker->IsDone());
    m_walker->Advance(); // the root itself is never handed out
}

HRESULT CStgEnum::Next(std::wstring& name, std::wstring& folderPath, LONG& kind,
                       std::shared_ptr<CVQStorageI>& containingStorage)
{
    if (m_stopped)
        return m_pendingError;
    if (m_walker->IsDone())
        return STRSAFE_E_END_OF_FILE;
    const CStgAFSTreeNodeValue& value = m_walker->GetCurrent()->GetValue();
    name = value.name;
    // Written into the caller's text: a caller that passes the same text on every call
    // reuses its buffer instead of a new allocation per element, which on a deep tree
    // (long paths) cost more than the walk itself.
    folderPath.assign(m_walker->GetCurrentFolderPathView());
    kind = value.kind;
    containingStorage = value.storage;
    if (FAILED(m_pendingError)) {
        // The sub-storage whose listing failed is handed out itself; the walk ends after it.
        m_stopped = true;
        return S_OK;
    }
    // A failure while moving on is answered after the element it concerns: every element
    // before it reaches the caller with S_OK.
    try {
        m_walker->Advance();
    } catch (const CVQError& e) {
        m_pendingError = FAILED(e.GetCode()) ? e.GetCode() : E_FAIL;
    }
    return S_OK;
}

} // namespace StgEnumHlpr
