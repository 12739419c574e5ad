/*
 * Counts this object's pushes onto Qt's application-wide override cursor stack, so that it pops no
 * more than it pushed; Qt drops the top entry, whoever set it, so nested users must pop in reverse
 * order.
 */
#include "platform/ui/cursor/CCursorStack.h"

#include <QCursor>
#include <QGuiApplication>

namespace QBUI {

CCursorStack::~CCursorStack()
{
    while (Pop()) {
    }
}

void CCursorStack::Push(Qt::CursorShape shape)
{
    QGuiApplication::setOverrideCursor(QCursor(shape));
    ++m_depth;
}

bool CCursorStack::Pop()
{
    if (m_depth == 0)
        return false;
    QGuiApplication::restoreOverrideCursor();
    --m_depth;
    return true;
}

Qt::CursorShape CCursorStack::CurrentShape()
{
    const QCursor* cursor = QGuiApplication::overrideCursor();
    return cursor ? cursor->shape() : Qt::ArrowCursor;
}

} // namespace QBUI
