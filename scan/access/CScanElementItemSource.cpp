#include "scan/access/CScanElementItemSource.h"

#include "scan/access/ScanElementAccess.h"

#include "model/collections/ISDriverLookups.h"

#include "core/errors/VQError.h"

namespace VQScan {

CScanElementItemSource::CScanElementItemSource(const SScanQueueElement& element) : m_element(element) {}

CVQISPtr CScanElementItemSource::GetItem() const
{
    try {
        return GetScanElementIS(m_element);
    } catch (const CVQError& e) {
        CVQErrorGlobal::Store(e);
        return nullptr;
    }
}

bool CScanElementItemSource::IsContainer() const
{
    const CVQISPtr item = GetItem();
    return item && IsContainerAtLevel(item, kISPDLevelStorage);
}

HRESULT CScanElementItemSource::GetFullPath(std::wstring& path) const
{
    return GetISFullPath(m_element, nullptr, path);
}

HRESULT CScanElementItemSource::OpenFile(CVQFilePtr& file, std::shared_ptr<void>& holder) const
{
    VQAcc::CAccessorPtr accessor;
    std::shared_ptr<CVQFileI> opened;
    const HRESULT hr = OpenScanItemFile(m_element, accessor, opened);
    if (FAILED(hr))
        return hr;
    file = std::move(opened);
    holder = std::move(accessor);
    return hr;
}

HRESULT CScanElementItemSource::GetDiskPath(std::wstring& path, std::shared_ptr<void>& holder) const
{
    VQAcc::CAccessorPtr accessor;
    std::wstring found;
    const HRESULT hr = GetScanItemDiskPath(m_element, accessor, found);
    if (FAILED(hr))
        return hr;
    path = std::move(found);
    holder = std::move(accessor);
    return hr;
}

HRESULT CScanElementItemSource::GetFileDiskPath(std::wstring& path) const
{
    VQAcc::CAccessorPtr accessor;
    return GetScanFileDiskPath(m_element, accessor, path);
}

} // namespace VQScan
