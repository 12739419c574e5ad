#include "testsupport/model/CScanItemSourceTestDouble.h"

#include "core/files/VQFileHelpers.h"
#include "model/item/CVQISImpl.h"

CScanItemSourceTestDouble::CScanItemSourceTestDouble(CVQISPtr item, std::wstring diskPath, bool container)
    : m_item(std::move(item)), m_diskPath(diskPath), m_fullPath(std::move(diskPath)), m_container(container)
{
}

HRESULT CScanItemSourceTestDouble::GetFullPath(std::wstring& path) const
{
    ++m_fullPathCalls;
    if (FAILED(m_fullPathFailure))
        return m_fullPathFailure;
    path = m_fullPath;
    return S_OK;
}

HRESULT CScanItemSourceTestDouble::OpenFile(CVQFilePtr& file, std::shared_ptr<void>& holder) const
{
    if (m_container)
        return E_FAIL;
    const HRESULT hr = OpenFSFileForRead(m_diskPath, file);
    if (SUCCEEDED(hr))
        holder = this->holder;
    return hr;
}

HRESULT CScanItemSourceTestDouble::GetDiskPath(std::wstring& path, std::shared_ptr<void>& holder) const
{
    if (m_container)
        return E_FAIL;
    path = m_diskPath;
    holder = this->holder;
    return S_OK;
}

HRESULT CScanItemSourceTestDouble::GetFileDiskPath(std::wstring& path) const
{
    if (m_container)
        return E_FAIL;
    if (m_insideArchive)
        return static_cast<HRESULT>(0x80860066);
    path = m_diskPath;
    return S_OK;
}

CVQISPtr MakeTestItem(ULONGLONG id)
{
    auto item = std::make_shared<CVQISImpl>();
    item->SetID(id);
    return item;
}
