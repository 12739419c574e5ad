#pragma once

// A status bar made of panes, each known by its index (left to right) and by an id: the
// first pane stretches and shows messages, the others keep their width (unless the bar is
// laid out with left panes that say which of them stretch). A pane may hold a progress bar
// instead of text.

#include <QStatusBar>
#include <QString>

#include <vector>

class QLabel;
class QProgressBar;

namespace QBUI {

class CStatusBarPanes : public QStatusBar {
    Q_OBJECT
public:
    explicit CStatusBarPanes(QWidget* parent = nullptr);

    // Appends a text pane; width 0 sizes it to its text. Answers its index.
    int AddPane(int id, int width = 0);
    // Appends a text pane to the left part of the bar, after the panes put there before;
    // the panes with a stretch share the width left over in proportion to it (0 keeps the
    // pane's width). A pane with a stretch is never narrower than its width, its text never
    // widens the window, and while it has no text it is hidden and leaves its room to the
    // others. The panes added by the other calls stay at the right end.
    int AddLeftPane(int id, int width, int stretch);
    // Appends a pane holding a progress bar (hidden until shown). Answers its index.
    int AddProgressPane(int id, int width);
    // Appends a pane that holds the widget (the status bar takes it over). Answers its index.
    int AddWidgetPane(int id, QWidget* widget, int width);
    // Removes the pane with the id and deletes what it holds; the panes after it move one
    // index down. False when no pane has the id.
    bool RemovePane(int id);

    int GetPaneCount() const { return static_cast<int>(m_panes.size()); }
    // -1 when no pane has the id.
    int CommandToIndex(int id) const;
    // False for an index that has no text pane.
    bool SetPaneText(int index, const QString& text);
    // False for an index that has no text pane.
    bool SetPaneAlignment(int index, Qt::Alignment alignment);
    QString GetPaneText(int index) const;
    // nullptr for an index that has no progress pane.
    QProgressBar* GetProgressBar(int index) const;

private:
    struct SPane {
        int id;
        QLabel* label;
        QProgressBar* progress;
        QWidget* widget;
        bool hiddenWhileEmpty = false;
    };
    std::vector<SPane> m_panes;
};

} // namespace QBUI
