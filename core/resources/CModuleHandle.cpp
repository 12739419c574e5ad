/*
 * Owns at most one dlopen handle and closes it exactly once. Load, move assignment and the
 * destructor all go through Free, which nulls the handle, so repeated calls do nothing.
 */
#include "core/resources/CModuleHandle.h"

#include "platform/win/StrConv.h"

#include <dlfcn.h>
#include <utility>

CModuleHandle::CModuleHandle(const std::wstring& path)
{
    Load(path);
}

CModuleHandle::~CModuleHandle()
{
    Free();
}

CModuleHandle::CModuleHandle(CModuleHandle&& other) noexcept : m_handle(std::exchange(other.m_handle, nullptr)) {}

CModuleHandle& CModuleHandle::operator=(CModuleHandle&& other) noexcept
{
    // Moving onto itself would otherwise close the library it should keep.
    if (this != &other) {
        Free();
        m_handle = std::exchange(other.m_handle, nullptr);
    }
    return *this;
}

bool CModuleHandle::Load(const std::wstring& path, std::wstring* error)
{
    // The old library goes first, so a failed load leaves the holder empty, and symbols taken
    // earlier must no longer be used.
    Free();
    m_handle = ::dlopen(qbwin::WideToUtf8(path).c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!m_handle && error) {
        const char* message = ::dlerror();
        *error = message ? qbwin::Utf8ToWide(message) : std::wstring();
    }
    return m_handle != nullptr;
}

void CModuleHandle::Free()
{
    if (m_handle) {
        ::dlclose(m_handle);
        m_handle = nullptr;
    }
}

void* CModuleHandle::GetSymbol(const char* name) const
{
    return m_handle ? ::dlsym(m_handle, name) : nullptr;
}
