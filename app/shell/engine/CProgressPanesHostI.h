#pragma once
// What the UI operations ask of the main frame: the status-bar panes that show a running
// operation's progress. The frame adds them when an operation binds the status bar and
// removes them when that operation ends.

class QProgressBar;

namespace QBUI {
class CStatusBarPanes;
}

namespace VQAppCore {

struct SProgressPanes {
    QBUI::CStatusBarPanes* statusBar = nullptr;
    QProgressBar* progressBar = nullptr;
    // The index of the pane that shows the operation's text.
    int textPane = -1;
};

class CProgressPanesHostI {
public:
    virtual ~CProgressPanesHostI() = default;
    // Adds the text, progress and cancel panes and answers them; false when the frame has
    // no status bar to add them to.
    virtual bool AddProgressPanes(SProgressPanes& panes) = 0;
    virtual void RemoveProgressPanes() = 0;
};

} // namespace VQAppCore
