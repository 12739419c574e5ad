#pragma once
// The program's report presenter: each rendered report is shown in the preview window
// (CDlgReportPreview), modally over the main window, from where the user prints it or
// saves it as PDF or HTML. GUI thread.

#include "services/reports/engine/CReportPresenterI.h"

#include <QPointer>
#include <QWidget>

namespace QBUI {

class CReportPresenterQt : public ISReport::CReportPresenterI {
public:
    // parent: the window the preview belongs to; may be null.
    explicit CReportPresenterQt(QWidget* parent) : m_parent(parent) {}

    // The report's own owner handle is not used: the preview belongs to the parent given
    // here. A document that cannot be read answers its failure before anything is shown.
    HRESULT Present(const std::wstring& htmlPath, const std::wstring& title, std::uintptr_t ownerWindow) override;

private:
    QPointer<QWidget> m_parent;
};

} // namespace QBUI
