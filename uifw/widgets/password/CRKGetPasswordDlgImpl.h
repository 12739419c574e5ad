#pragma once

// The archive password provider of the windowed program: it asks the user in the password
// dialog and keeps the passwords that their callers confirmed (RememberPassword), one per
// key (the archive's path). A key whose password was never confirmed is asked for again; a
// key remembered with an empty password (the user cancelled) is not asked for again until
// ClearPasswords.
//
// Any thread may ask. The dialog always shows on the GUI thread: a worker that asks waits
// until the user has answered, so the GUI thread must be running its event loop then (the
// worker's wait or progress dialog is showing). Workers asking at the same time are asked
// one after the other.

#include "core/uicontext/CRKGetPasswordI.h"

#include <QPointer>
#include <QWidget>

#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

class CRKGetPasswordDlgImpl : public CRKGetPasswordI {
public:
    explicit CRKGetPasswordDlgImpl(QWidget* parent = nullptr);

    // S_OK with the password; S_FALSE with an empty one when there is none (cancelled, or
    // an empty password remembered for the key).
    HRESULT GetPassword(const std::wstring& key, std::wstring& password) override;
    // Keeps the password handed out last under key, replacing an earlier one.
    void RememberPassword(const std::wstring& key) override;
    // Forgets every kept password (the one handed out last stays).
    void ClearPasswords();

private:
    // Shows the dialog on the GUI thread; true with the password when the user chose OK.
    bool Ask(const std::wstring& key, std::wstring& password);
    bool AskOnGuiThread(const std::wstring& key, std::wstring& password);

    QPointer<QWidget> m_parent;
    std::mutex m_mutex;
    std::unordered_map<std::wstring, std::wstring> m_passwords;
    std::wstring m_last;
    std::mutex m_askMutex; // one worker's question at a time
};
