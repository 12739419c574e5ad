#pragma once
// A status text shown in one pane of a status bar. Set and read from any thread: the pane
// is changed and read on the GUI thread while the caller waits. Once the status bar is
// gone, SetText does nothing and GetText answers the last text set.

#include "core/uicontext/CVQStatusTextI.h"

#include <QPointer>

#include <mutex>

namespace QBUI {
class CStatusBarPanes;
}

class CStatusTextPaneImpl : public CVQStatusTextI {
public:
    CStatusTextPaneImpl(QBUI::CStatusBarPanes* statusBar, int paneIndex);

    void SetText(const std::wstring& text) override;
    // The pane's text as it is now, also when other code set it.
    std::wstring GetText() override;

private:
    QPointer<QBUI::CStatusBarPanes> m_statusBar;
    int m_paneIndex;
    std::mutex m_mutex;
    std::wstring m_text;
};
