/*
 * Passes each clipboard request to one process-wide backend and turns a thrown CVQError into
 * false; other exceptions pass through.
 */
#include "core/desktop/CClipboardHlpr.h"

#include "core/errors/VQError.h"

#include <mutex>

namespace {

std::mutex g_mutex;
// Creates the null backend on first use, so there is one before SetBackend is called. Callers must
// hold g_mutex while they use the returned reference.
std::shared_ptr<CClipboardBackendI>& Backend()
{
    static std::shared_ptr<CClipboardBackendI> backend = std::make_shared<CClipboardBackendNullImpl>();
    return backend;
}

// Returns a copy of the pointer: the lock is released before the backend runs, and a backend
// replaced during a call lives until that call ends.
std::shared_ptr<CClipboardBackendI> CurrentBackend()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    return Backend();
}

} // namespace

void CClipboardHlpr::SetBackend(std::shared_ptr<CClipboardBackendI> backend)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    Backend() = backend ? std::move(backend) : std::make_shared<CClipboardBackendNullImpl>();
}

bool CClipboardHlpr::GetText(std::wstring& text) const
{
    try {
        return CurrentBackend()->GetText(m_owner, text);
    } catch (const CVQError&) {
        return false;
    }
}

bool CClipboardHlpr::SetText(const std::wstring& text) const
{
    try {
        return CurrentBackend()->SetText(m_owner, text);
    } catch (const CVQError&) {
        return false;
    }
}

bool CClipboardHlpr::SetBitmap(void* bitmap) const
{
    try {
        return CurrentBackend()->SetBitmap(m_owner, bitmap);
    } catch (const CVQError&) {
        return false;
    }
}
