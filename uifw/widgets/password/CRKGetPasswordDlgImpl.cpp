#include "uifw/widgets/password/CRKGetPasswordDlgImpl.h"

#include "uifw/widgets/password/CDlgAskPassword.h"

#include <QApplication>
#include <QMetaObject>
#include <QThread>

#include <utility>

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
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return false; // no windows to ask in: no password
    if (QThread::currentThread() == app->thread())
        return AskOnGuiThread(key, password);
    // Widgets live on the GUI thread only: the worker hands the question over and waits. The
    // question and the answer travel through our own lock and a promise, which the thread
    // checker sees (it does not see into the toolkit's locks).
    std::lock_guard ask(m_askMutex);
    std::future<SAnswer> reply;
    {
        std::lock_guard lock(m_mutex);
        m_question = std::make_unique<SQuestion>();
        m_question->key = key;
        reply = m_question->answer.get_future();
    }
    QMetaObject::invokeMethod(app, [this] { AnswerQuestion(); }, Qt::BlockingQueuedConnection);
    SAnswer answer = reply.get();
    password = std::move(answer.password);
    return answer.given;
}

void CRKGetPasswordDlgImpl::AnswerQuestion()
{
    std::unique_ptr<SQuestion> question;
    {
        std::lock_guard lock(m_mutex);
        question = std::move(m_question);
    }
    SAnswer answer;
    try {
        answer.given = AskOnGuiThread(question->key, answer.password);
    } catch (...) {
        question->answer.set_exception(std::current_exception());
        return;
    }
    question->answer.set_value(std::move(answer));
}

bool CRKGetPasswordDlgImpl::AskOnGuiThread(const std::wstring& key, std::wstring& password)
{
    CDlgAskPassword dialog(key, m_parent.data());
    if (dialog.exec() != QDialog::Accepted)
        return false;
    password = dialog.GetPassword();
    return true;
}
