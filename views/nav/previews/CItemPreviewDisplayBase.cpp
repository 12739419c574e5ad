/*
 * Manages a display's window and fills the toolbar with its command buttons. The window pointer
 * clears itself when the parent deletes the widget, so showing, hiding and moving check it first.
 */
#include "views/nav/previews/CItemPreviewDisplayBase.h"

#include "core/resources/VQResources.h"
#include "views/nav/previews/CommandButtons.h"

#include <QToolBar>

namespace QBUI {

CItemPreviewDisplayBase::CItemPreviewDisplayBase(ULONGLONG id, UINT nameId)
    : m_id(id), m_name(LoadResStringOrThrow(nameId))
{
}

CItemPreviewDisplayBase::~CItemPreviewDisplayBase() { delete m_window.data(); }

void CItemPreviewDisplayBase::SetWindow(QWidget* window)
{
    // The window must not be null here, as it is hidden at once.
    m_window = window;
    m_window->hide();
}

void CItemPreviewDisplayBase::Show(QToolBar& toolBar)
{
    if (m_window)
        m_window->show();
    for (UINT id : ToolBarCommands()) {
        if (id == 0) {
            toolBar.addSeparator();
            continue;
        }
        // The button's handler holds this display, so it must not fire after the display is gone.
        AddCommandButton(toolBar, id, [this](UINT command) { ExecuteCommand(command); });
    }
}

void CItemPreviewDisplayBase::Hide()
{
    if (m_window)
        m_window->hide();
}

void CItemPreviewDisplayBase::Move(const QRect& rect)
{
    if (m_window)
        m_window->setGeometry(rect);
}

} // namespace QBUI
