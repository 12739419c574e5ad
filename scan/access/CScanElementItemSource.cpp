#include "scan/access/CScanElementItemSource.h"

#include "scan/access/ScanElementAccess.h"

#include "model/collections/ISDriverLookups.h"

#include "core/errors/VQError.h"
#include "platform/win/StrConv.h"
#include "platform/win/Win32Error.h"

#include <cerrno>
#include <sys/stat.h>

namespace VQScan {

namespace {

// Only a regular file's content is read. A symbolic link is an item of its own: the file
// it leads to may lie outside what was scanned, and its words or picture must not reach
// the catalogue under the link's name; a FIFO or a device could block or never end.
// Looked at without following the entry (an archive member has no disk entry: its archive
// lists no links as files).
HRESULT CheckRegularDiskFile(const SScanQueueElement& element)
{
    std::wstring path;
    if (FAILED(GetISFullPathDirect(element, nullptr, path)))
        return S_OK;
    struct stat st {};
    if (::lstat(qbwin::WideToUtf8(path).c_str(), &st) != 0)
        return qbwin::HResultFromErrno(errno);
    return S_ISREG(st.st_mode) ? S_OK : VQ_E_SCAN_STEP_NOT_APPLICABLE;
}

} // namespace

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
    HRESULT hr = CheckRegularDiskFile(m_element);
    if (FAILED(hr))
        return hr;
    // An item that is no file on a disk (an archive's member) is extracted once: its readers
    // (preview, text) share the copy, each from its start. A second extraction would make a
    // compressed archive unpack again from its start to reach the member.
    std::wstring diskPath;
    const bool onDisk = SUCCEEDED(GetISFullPathDirect(m_element, nullptr, diskPath));
    SScanElementMemo& memo = m_element.memo.Get();
    const CVQISPtr item = onDisk ? nullptr : GetItem();
    if (item && memo.openedItem == item && memo.openedFile) {
        hr = memo.openedFile->Seek(0, FILE_BEGIN);
        if (FAILED(hr))
            return hr;
        file = memo.openedFile;
        holder = memo.openedHolder;
        return S_OK;
    }
    VQAcc::CAccessorPtr accessor;
    std::shared_ptr<CVQFileI> opened;
    hr = OpenScanItemFile(m_element, accessor, opened);
    if (FAILED(hr))
        return hr;
    if (item) {
        memo.openedItem = item;
        memo.openedFile = opened;
        memo.openedHolder = accessor;
    }
    file = std::move(opened);
    holder = std::move(accessor);
    return hr;
}

HRESULT CScanElementItemSource::GetDiskPath(std::wstring& path, std::shared_ptr<void>& holder) const
{
    HRESULT hr = CheckRegularDiskFile(m_element);
    if (FAILED(hr))
        return hr;
    VQAcc::CAccessorPtr accessor;
    std::wstring found;
    hr = GetScanItemDiskPath(m_element, accessor, found);
    if (FAILED(hr))
        return hr;
    path = std::move(found);
    holder = std::move(accessor);
    return hr;
}

HRESULT CScanElementItemSource::GetFileDiskPath(std::wstring& path) const
{
    const HRESULT hr = CheckRegularDiskFile(m_element);
    if (FAILED(hr))
        return hr;
    VQAcc::CAccessorPtr accessor;
    return GetScanFileDiskPath(m_element, accessor, path);
}

} // namespace VQScan
