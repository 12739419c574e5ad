#pragma once
// The main frame's progress panes for tests of UI operations: a text pane and a progress
// pane on a status bar of its own, added on the first request; adds and removes counted.
// Header only: it needs the shell and platform window libraries, which the test links.

#include "app/shell/engine/CProgressPanesHostI.h"
#include "platform/ui/statusbar/CStatusBarPanes.h"

#include <QProgressBar>

class CTestProgressPanesHost : public VQAppCore::CProgressPanesHostI {
public:
    bool AddProgressPanes(VQAppCore::SProgressPanes& panes) override
    {
        ++adds;
        if (!m_text) {
            m_text = bar.AddPane(23370, 250);
            m_progress = bar.AddProgressPane(23371, 112);
        }
        panes.statusBar = &bar;
        panes.progressBar = bar.GetProgressBar(m_progress);
        panes.textPane = m_text;
        return true;
    }
    void RemoveProgressPanes() override { ++removes; }

    QString Text() const { return bar.GetPaneText(m_text); }
    QProgressBar* Progress() const { return bar.GetProgressBar(m_progress); }

    QBUI::CStatusBarPanes bar;
    int adds = 0;
    int removes = 0;

private:
    int m_text = 0;
    int m_progress = 0;
};
