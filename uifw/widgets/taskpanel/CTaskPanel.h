#pragma once
// A task panel: groups stacked from the top in a scrolling area, each a caption bar over one
// control. A group may hide its caption and may be kept from collapsing; the caption of an
// expandable group folds its control away and back (mouse, or Space/Return on the caption).
// The panel asks for the room its groups need (its size hint is theirs) and is never
// narrower than they are, so that the window holding it, a dock or a floating pane, shows
// every control across; held lower than they need, it scrolls. The panel's look is the
// theme's (CAppThemeInfoBase::ApplyToTaskPanel). GUI thread only.

#include <QScrollArea>
#include <QWidget>

#include <vector>

class QToolButton;
class QVBoxLayout;

namespace XTPExt {

class CTaskPanelGroup : public QWidget {
    Q_OBJECT
public:
    CTaskPanelGroup(const QString& caption, QWidget* control, QWidget* parent);

    QWidget* GetControl() const { return m_control; }
    QString GetCaption() const;
    bool IsCaptionVisible() const { return m_captionVisible; }
    void SetCaptionVisible(bool visible);
    bool IsExpandable() const { return m_expandable; }
    // A group that cannot collapse shows its control whatever it was.
    void SetExpandable(bool expandable);
    bool IsExpanded() const { return m_expanded; }
    // Ignored (false) for a group that cannot collapse.
    bool SetExpanded(bool expanded);
    QToolButton* GetCaptionButton() const { return m_caption; }

signals:
    void expandedChanged(bool expanded);

private:
    void Show();

    QToolButton* m_caption;
    QWidget* m_control;
    bool m_captionVisible = true;
    bool m_expandable = true;
    bool m_expanded = true;
};

class CTaskPanel : public QScrollArea {
    Q_OBJECT
public:
    explicit CTaskPanel(QWidget* parent = nullptr);

    // Adds a group below the others; the panel takes the control.
    CTaskPanelGroup* AddGroup(const QString& caption, QWidget* control);
    std::size_t GetGroupCount() const { return m_groups.size(); }
    CTaskPanelGroup* GetGroup(std::size_t index) const { return index < m_groups.size() ? m_groups[index] : nullptr; }
    // Space around the groups and between them, in pixels.
    void SetMargins(int margin);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

private:
    QWidget* m_inner;
    QVBoxLayout* m_layout;
    std::vector<CTaskPanelGroup*> m_groups;
};

} // namespace XTPExt
