/*
 * Embeds a dialog in a pane and forwards two events to the view's optional handlers: a theme
 * change and the focus coming in. OnInitDialog calls the theme handler once as well, so the first
 * look takes the same path as later changes.
 */
#include "views/nav/views/CDetailViewDlg.h"

#include "platform/ui/widgets/WndMessageEvent.h"

#include <QFocusEvent>

namespace QBUI {

CDetailViewDlg::CDetailViewDlg(UINT templateId, SCommonHandlers handlers, QWidget* parent)
    : XTPExt::CXTResizeDialogEx(templateId, parent), m_common(std::move(handlers))
{
    // A QDialog is a top-level window by default even with a parent; this flag makes it an
    // ordinary child.
    setWindowFlags(Qt::Widget);
    setModal(false);
    setSizeGripEnabled(false);
}

void CDetailViewDlg::OnInitDialog()
{
    XTPExt::CXTResizeDialogEx::OnInitDialog();
    SetCaptionFromTemplate();
    if (m_common.themeChanged)
        m_common.themeChanged();
    Support().UpdateDialogControls();
}

bool CDetailViewDlg::event(QEvent* event)
{
    if (QBUI::IsWndMessage(event, QBUI::kMsgThemeChanged)) {
        if (m_common.themeChanged)
            m_common.themeChanged();
        return true;
    }
    return XTPExt::CXTResizeDialogEx::event(event);
}

void CDetailViewDlg::focusInEvent(QFocusEvent* event)
{
    XTPExt::CXTResizeDialogEx::focusInEvent(event);
    NotifyActivated();
}

void CDetailViewDlg::NotifyActivated()
{
    if (m_common.activated)
        m_common.activated();
}

} // namespace QBUI
