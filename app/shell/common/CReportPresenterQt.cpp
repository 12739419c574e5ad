#include "app/shell/common/CReportPresenterQt.h"

#include "app/shell/common/CDlgReportPreview.h"
#include "core/errors/VQError.h"

#include <QFile>

namespace QBUI {

HRESULT CReportPresenterQt::Present(const std::wstring& htmlPath, const std::wstring& title, std::uintptr_t)
{
    // The rendered file goes when the call returns: the window keeps the document itself.
    QFile file(QString::fromStdWString(htmlPath));
    if (!file.open(QIODevice::ReadOnly))
        return CVQErrorGlobal::Store(
            CVQError(E_FAIL, L"The report could not be read: " + file.errorString().toStdWString()));
    CDlgReportPreview preview(file.readAll(), title, m_parent);
    preview.exec();
    return S_OK;
}

} // namespace QBUI
