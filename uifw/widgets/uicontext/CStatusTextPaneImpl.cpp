/*
 * Keeps the text twice, in the pane and in m_text, so that it can still be answered when the pane
 * cannot be read. GetText refreshes m_text from the pane whenever that succeeds.
 */
#include "uifw/widgets/uicontext/CStatusTextPaneImpl.h"

#include "platform/ui/executor/GuiThread.h"
#include "platform/ui/statusbar/CStatusBarPanes.h"

CStatusTextPaneImpl::CStatusTextPaneImpl(QBUI::CStatusBarPanes* statusBar, int paneIndex)
    : m_statusBar(statusBar), m_paneIndex(paneIndex)
{
}

void CStatusTextPaneImpl::SetText(const std::wstring& text)
{
    {
        std::lock_guard lock(m_mutex);
        m_text = text;
    }
    QBUI::RunOnGuiThread([this, &text] {
        if (m_statusBar)
            m_statusBar->SetPaneText(m_paneIndex, QString::fromStdWString(text));
    });
}

std::wstring CStatusTextPaneImpl::GetText()
{
    std::wstring paneText;
    bool read = false;
    QBUI::RunOnGuiThread([this, &paneText, &read] {
        if (m_statusBar && m_paneIndex >= 0 && m_paneIndex < m_statusBar->GetPaneCount()) {
            paneText = m_statusBar->GetPaneText(m_paneIndex).toStdWString();
            read = true;
        }
    });
    // Locked only after the GUI call: holding the mutex while waiting could deadlock with a
    // SetText on the GUI thread.
    std::lock_guard lock(m_mutex);
    if (read)
        m_text = paneText;
    return m_text;
}
