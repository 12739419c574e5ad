/*
 * Keeps a list of panes beside the layout of QStatusBar, so that each can be found by index or id.
 * Every Add method makes or takes a widget, places it in the left or the permanent right part and
 * appends a record; the pointers left null in that record tell the other methods which kind of
 * pane it is. Indexes follow the order of adding, so they run left to right only if left panes are
 * added before permanent ones.
 */
#include "platform/ui/statusbar/CStatusBarPanes.h"

#include "platform/ui/widgets/WidgetIds.h"

#include <QLabel>
#include <QProgressBar>

namespace QBUI {

CStatusBarPanes::CStatusBarPanes(QWidget* parent) : QStatusBar(parent)
{
    setSizeGripEnabled(false);
}

namespace {

QLabel* MakeTextPane(QWidget* parent, int id, int width)
{
    auto* label = new QLabel(parent);
    // Status texts name files and folders: never read them as markup.
    label->setTextFormat(Qt::PlainText);
    SetWidgetId(label, id);
    if (width > 0)
        label->setMinimumWidth(width);
    return label;
}

} // namespace

int CStatusBarPanes::AddPane(int id, int width)
{
    QLabel* label = MakeTextPane(this, id, width);
    // Only a pane added to an empty bar takes the stretching left place; after a progress or
    // widget pane, even the first text pane goes to the right.
    if (m_panes.empty())
        addWidget(label, 1);
    else
        addPermanentWidget(label);
    m_panes.push_back({id, label, nullptr, label, false});
    return GetPaneCount() - 1;
}

int CStatusBarPanes::AddLeftPane(int id, int width, int stretch)
{
    QLabel* label = MakeTextPane(this, id, width);
    // Without a stretch the width is exact; with one, it stays the minimum that MakeTextPane set.
    if (width > 0 && stretch == 0)
        label->setFixedWidth(width);
    if (stretch > 0) {
        // The share of the width decides, not the length of the text.
        label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        // The pane starts without text, so it starts hidden; SetPaneText shows it once there is
        // some.
        label->hide();
    }
    addWidget(label, stretch);
    m_panes.push_back({id, label, nullptr, label, stretch > 0});
    return GetPaneCount() - 1;
}

int CStatusBarPanes::AddProgressPane(int id, int width)
{
    auto* bar = new QProgressBar(this);
    SetWidgetId(bar, id);
    bar->setFixedWidth(width);
    bar->setTextVisible(false);
    bar->hide();
    addPermanentWidget(bar);
    m_panes.push_back({id, nullptr, bar, bar, false});
    return GetPaneCount() - 1;
}

int CStatusBarPanes::AddWidgetPane(int id, QWidget* widget, int width)
{
    widget->setParent(this);
    SetWidgetId(widget, id);
    if (width > 0)
        widget->setFixedWidth(width);
    addPermanentWidget(widget);
    // Changing the parent hides a widget, so it has to be shown again.
    widget->show();
    m_panes.push_back({id, nullptr, nullptr, widget, false});
    return GetPaneCount() - 1;
}

bool CStatusBarPanes::RemovePane(int id)
{
    const int index = CommandToIndex(id);
    if (index < 0)
        return false;
    // Read before the erase, after which the same index names the next pane. QStatusBar's
    // removeWidget only takes the widget out of the layout, hence the delete. Callers must look up
    // kept indexes again: removing index 1 of three panes turns index 2 into 1.
    QWidget* widget = m_panes[static_cast<std::size_t>(index)].widget;
    m_panes.erase(m_panes.begin() + index);
    removeWidget(widget);
    delete widget;
    return true;
}

int CStatusBarPanes::CommandToIndex(int id) const
{
    // If two panes share an id, the one added first is found, and RemovePane takes away that one
    // alone.
    for (std::size_t i = 0; i < m_panes.size(); ++i) {
        if (m_panes[i].id == id)
            return static_cast<int>(i);
    }
    return -1;
}

bool CStatusBarPanes::SetPaneText(int index, const QString& text)
{
    // The range is tested before the element is read; progress and widget panes fail on their null
    // label.
    if (index < 0 || index >= GetPaneCount() || !m_panes[static_cast<std::size_t>(index)].label)
        return false;
    const SPane& pane = m_panes[static_cast<std::size_t>(index)];
    pane.label->setText(text);
    if (pane.hiddenWhileEmpty)
        pane.label->setVisible(!text.isEmpty());
    return true;
}

bool CStatusBarPanes::SetPaneAlignment(int index, Qt::Alignment alignment)
{
    if (index < 0 || index >= GetPaneCount() || !m_panes[static_cast<std::size_t>(index)].label)
        return false;
    m_panes[static_cast<std::size_t>(index)].label->setAlignment(alignment);
    return true;
}

QString CStatusBarPanes::GetPaneText(int index) const
{
    if (index < 0 || index >= GetPaneCount() || !m_panes[static_cast<std::size_t>(index)].label)
        return QString();
    return m_panes[static_cast<std::size_t>(index)].label->text();
}

QProgressBar* CStatusBarPanes::GetProgressBar(int index) const
{
    if (index < 0 || index >= GetPaneCount())
        return nullptr;
    return m_panes[static_cast<std::size_t>(index)].progress;
}

} // namespace QBUI
