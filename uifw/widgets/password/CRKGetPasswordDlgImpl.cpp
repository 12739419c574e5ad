/*
 * Answers password requests from a map by key, or else by asking the user. GetPassword leaves its
 * answer in m_last and RememberPassword files that under a key, so a caller has to confirm before
 * another request replaces it. m_mutex guards the map and m_last, while m_askMutex queues the
 * workers' questions.
 */
#include "uifw/widgets/password/CRKGetPasswordDlgImpl.h"

#include "uifw/widgets/password/CDlgAskPassword.h"

#include "platform/ui/executor/GuiThread.h"

#include <utility>

// 17 is the map's initial bucket count, not a limit.
CRKGetPasswordDlgImpl::CRKGetPasswordDlgImpl(QWidget* parent) : m_parent(parent), m_passwords(17) {}

HRESULT CRKGetPasswordDlgImpl::GetPassword(const std::wstring& key, std::wstring& password)
{
    {
        std::lock_guard lock(m_mutex);
        m_last.clear();
        auto it = m_passwords.find(key);
        if (it != m_passwords.end()) {
            m_last = it->second;
            password = m_last;
            return m_last.empty() ? S_FALSE : S_OK;
        }
    }
    password.clear();
    std::wstring typed;
    const bool given = Ask(key, typed);
    std::lock_guard lock(m_mutex);
    // A cancelled question leaves m_last empty, so remembering it stores the refusal.
    m_last = given ? typed : std::wstring();
    password = m_last;
    return given ? S_OK : S_FALSE;
}

void CRKGetPasswordDlgImpl::RememberPassword(const std::wstring& key)
{
    std::lock_guard lock(m_mutex);
    m_passwords[key] = m_last;
}

void CRKGetPasswordDlgImpl::ClearPasswords()
{
    std::lock_guard lock(m_mutex);
    m_passwords.clear();
}

bool CRKGetPasswordDlgImpl::Ask(const std::wstring& key, std::wstring& password)
{
    if (QBUI::IsGuiThread())
        return AskOnGuiThread(key, password);
    // Widgets live on the GUI thread only: the worker hands the question over and waits for
    // the answer. No GUI thread: no windows to ask in, so no password.
    std::lock_guard ask(m_askMutex);
    bool given = false;
    std::wstring answer;
    // The lambda writes to locals by reference, so the call must not return while it can still
    // run.
    if (!QBUI::RunOnGuiThread([&] { given = AskOnGuiThread(key, answer); }))
        return false;
    password = std::move(answer);
    return given;
}

bool CRKGetPasswordDlgImpl::AskOnGuiThread(const std::wstring& key, std::wstring& password)
{
    // The parent is null if it was destroyed meanwhile; the dialog then opens without one.
    CDlgAskPassword dialog(key, m_parent.data());
    if (dialog.exec() != QDialog::Accepted)
        return false;
    password = dialog.GetPassword();
    return true;
}
