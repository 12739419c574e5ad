/*
 * Copies a rendered report over one fixed path, each step running only if the last succeeded. The
 * title changes only after a complete copy, so a failure keeps the previous one.
 */
#include "testsupport/services/CReportFilePresenter.h"

#include "core/files/VQFileHelpers.h"

namespace ISReport {

HRESULT CReportFilePresenter::Present(const std::wstring& htmlPath, const std::wstring& title, std::uintptr_t)
{
    std::shared_ptr<CVQFileI> source;
    std::shared_ptr<CVQFileI> target;
    HRESULT hr = OpenFSFileForRead(htmlPath, source);
    if (SUCCEEDED(hr))
        hr = OpenFileForWrite(m_target, target);
    if (SUCCEEDED(hr))
        hr = CopyFileContent(*target, *source);
    if (SUCCEEDED(hr))
        m_title = title;
    return hr;
}

} // namespace ISReport
