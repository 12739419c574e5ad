#pragma once
// The presenter of tests: keeps each rendered report as a copy at one path.

#include "services/reports/engine/CReportPresenterI.h"

namespace ISReport {

class CReportFilePresenter : public CReportPresenterI {
public:
    explicit CReportFilePresenter(std::wstring targetPath) : m_target(std::move(targetPath)) {}

    // Copies the document over the target file.
    HRESULT Present(const std::wstring& htmlPath, const std::wstring& title, std::uintptr_t ownerWindow) override;

    const std::wstring& GetTargetPath() const { return m_target; }
    // The title of the last report presented.
    const std::wstring& GetLastTitle() const { return m_title; }

private:
    std::wstring m_target;
    std::wstring m_title;
};

} // namespace ISReport
