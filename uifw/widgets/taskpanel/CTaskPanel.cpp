/*
 * Stacks foldable groups in a scroll area whose size hints come from the groups it holds. A group
 * keeps three flags (caption shown, expandable, expanded), and its setters end in Show(), which
 * pushes all three onto the caption button and the control. A change made through SetExpanded()
 * also emits expandedChanged; the panel answers with updateGeometry(), so the layout around it
 * asks for sizeHint() again.
 */
#include "uifw/widgets/taskpanel/CTaskPanel.h"

#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace XTPExt {

CTaskPanelGroup::CTaskPanelGroup(const QString& caption, QWidget* control, QWidget* parent)
    : QWidget(parent), m_caption(new QToolButton(this)), m_control(control)
{
    setObjectName(QStringLiteral("taskPanelGroup"));
    m_caption->setObjectName(QStringLiteral("taskPanelCaption"));
    m_caption->setText(caption);
    m_caption->setCheckable(true);
    m_caption->setChecked(true);
    m_caption->setAutoRaise(true);
    m_caption->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_caption->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_caption->setFocusPolicy(Qt::StrongFocus);
    QFont bold = m_caption->font();
    bold.setBold(true);
    m_caption->setFont(bold);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_caption);
    if (m_control)
        layout->addWidget(m_control);
    // The button has already flipped its own check mark when clicked arrives, so a refused fold
    // must put the mark back to m_expanded. clicked is not emitted by setChecked(), so the calls
    // here and in Show() cannot loop back.
    connect(m_caption, &QToolButton::clicked, this, [this](bool checked) {
        if (!SetExpanded(checked))
            m_caption->setChecked(m_expanded);
    });
    Show();
}

QString CTaskPanelGroup::GetCaption() const { return m_caption->text(); }

void CTaskPanelGroup::SetCaptionVisible(bool visible)
{
    m_captionVisible = visible;
    Show();
}

void CTaskPanelGroup::SetExpandable(bool expandable)
{
    m_expandable = expandable;
    if (!expandable)
        m_expanded = true;
    Show();
}

bool CTaskPanelGroup::SetExpanded(bool expanded)
{
    // Only folding is refused. Expanding such a group answers true and changes nothing, because
    // SetExpandable(false) has already set m_expanded.
    if (!m_expandable && !expanded)
        return false;
    if (m_expanded != expanded) {
        // The signal comes after Show(), so a listener that measures the group finds the control
        // already shown or hidden. Setting the present state again emits nothing.
        m_expanded = expanded;
        Show();
        emit expandedChanged(expanded);
    }
    return true;
}

void CTaskPanelGroup::Show()
{
    m_caption->setVisible(m_captionVisible);
    m_caption->setEnabled(m_expandable);
    m_caption->setChecked(m_expanded);
    m_caption->setArrowType(m_expandable ? (m_expanded ? Qt::DownArrow : Qt::RightArrow) : Qt::NoArrow);
    // A box layout gives a hidden widget no room, so a folded group shrinks to its caption. The
    // control may be null.
    if (m_control)
        m_control->setVisible(m_expanded);
}

CTaskPanel::CTaskPanel(QWidget* parent) : QScrollArea(parent), m_inner(new QWidget), m_layout(new QVBoxLayout(m_inner))
{
    setObjectName(QStringLiteral("taskPanel"));
    m_inner->setObjectName(QStringLiteral("taskPanelInner"));
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // This stretch must stay the last item: it takes the spare height and so holds the groups at
    // the top. With two groups the layout counts 3 items, and AddGroup() puts the next one at
    // index 2.
    m_layout->addStretch(1);
    setWidget(m_inner);
}

CTaskPanelGroup* CTaskPanel::AddGroup(const QString& caption, QWidget* control)
{
    auto* group = new CTaskPanelGroup(caption, control, m_inner);
    // Before the closing stretch.
    m_layout->insertWidget(m_layout->count() - 1, group);
    m_groups.push_back(group);
    // The room the panel asks for follows the groups that show their controls.
    connect(group, &CTaskPanelGroup::expandedChanged, this, [this] { updateGeometry(); });
    updateGeometry();
    return group;
}

void CTaskPanel::SetMargins(int margin)
{
    m_layout->setContentsMargins(margin, margin, margin, margin);
    m_layout->setSpacing(margin);
}

QSize CTaskPanel::sizeHint() const
{
    // All the groups show: a folded group gives its room back, an unfolded one takes it.
    const int frame = 2 * frameWidth();
    return m_inner->sizeHint().expandedTo(m_inner->minimumSizeHint()) + QSize(frame, frame);
}

QSize CTaskPanel::minimumSizeHint() const
{
    // As wide as the groups need, beside the scroll bar; as short as a scroll area may be.
    const int frame = 2 * frameWidth();
    // The bar's width is counted even while no bar shows. With the horizontal bar switched off,
    // controls squeezed by a vertical bar that appears later could not be scrolled into view.
    const int scrollBar = verticalScrollBar()->sizeHint().width();
    return {m_inner->minimumSizeHint().width() + frame + scrollBar, QScrollArea::minimumSizeHint().height()};
}

} // namespace XTPExt
