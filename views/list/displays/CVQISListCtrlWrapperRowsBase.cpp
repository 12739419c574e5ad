#include "views/list/displays/CVQISListCtrlWrapperRowsBase.h"

#include "core/errors/VQError.h"
#include "views/list/displays/CISRowTooltipWnd.h"

#include <QAbstractItemView>
#include <QMetaProperty>
#include <QMouseEvent>

namespace QBUI {

CVQISListCtrlWrapperRowsBase::CVQISListCtrlWrapperRowsBase(CRKAppViewUICallbackI* ui, CISListViewCallbackI* view,
                                                           std::shared_ptr<CISTooltipTextGenerator> tips,
                                                           QWidget* parent)
    : CVQISListCtrlWrapperBase(parent), m_ui(ui), m_view(view), m_tips(std::move(tips))
{
    VQVerifyNotNull(m_view);
    m_tip = new CISRowTooltipWnd(this);
}

void CVQISListCtrlWrapperRowsBase::ShowRowTip(int row, const QPoint& screenPoint)
{
    const CVQISPtr item = m_tips && m_attached && row >= 0 ? m_rows->GetItem(static_cast<unsigned>(row)) : nullptr;
    if (!item) {
        m_tip->hide();
        return;
    }
    m_tip->ShowTip(m_tips->GetRowTooltip(item), screenPoint);
}

void CVQISListCtrlWrapperRowsBase::OnControlMousePress(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    if (event->button() == Qt::LeftButton && m_ui)
        m_ui->OnLButtonDown(0, {point.x(), point.y()});
    else if (event->button() == Qt::RightButton)
        m_view->OnRButtonDown(point);
}

bool CVQISListCtrlWrapperRowsBase::GetEditorText(const QAbstractItemView& control, const QModelIndex& index,
                                                 std::wstring& text)
{
    const QWidget* editor = index.isValid() ? control.indexWidget(index) : nullptr;
    const QMetaProperty property = editor ? editor->metaObject()->userProperty() : QMetaProperty();
    if (!property.isValid())
        return false;
    text = property.read(editor).toString().toStdWString();
    return true;
}

} // namespace QBUI
