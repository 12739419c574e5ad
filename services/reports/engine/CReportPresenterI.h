#pragma once
// Shows a rendered report: the window code shows it, prints it and saves it as PDF; a
// headless presenter keeps the file. Called on the thread that runs the report.

#include "platform/win/WinTypes.h"

#include <cstdint>
#include <memory>
#include <string>

namespace ISReport {

class CReportPresenterI {
public:
    virtual ~CReportPresenterI() = default;
    // htmlPath: a self-contained UTF-8 HTML document, deleted after the call (copy or move
    // it to keep it). ownerWindow: the report's owner window handle, 0 for none.
    virtual HRESULT Present(const std::wstring& htmlPath, const std::wstring& title, std::uintptr_t ownerWindow) = 0;
};

using CReportPresenterPtr = std::shared_ptr<CReportPresenterI>;

} // namespace ISReport
