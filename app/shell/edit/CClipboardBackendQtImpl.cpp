/*
 * Moves plain text between the toolkit's clipboard and wide strings; the owner window is ignored,
 * and false is returned when there is no clipboard object.
 */
#include "app/shell/edit/CClipboardBackendQtImpl.h"

#include <QClipboard>
#include <QGuiApplication>

namespace QBUI {

bool CClipboardBackendQtImpl::GetText(void*, std::wstring& text)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard)
        return false;
    const QString content = clipboard->text();
    // Null means the clipboard holds no text.
    if (content.isNull())
        return false;
    text = content.toStdWString();
    return true;
}

bool CClipboardBackendQtImpl::SetText(void*, const std::wstring& text)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard)
        return false;
    clipboard->setText(QString::fromStdWString(text));
    return true;
}

} // namespace QBUI
