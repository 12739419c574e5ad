/*
 * Forwards writes and resizes to the wrapped file and reports the successful ones to the module
 * through a weak pointer.
 */
#include "catalog/appstorage/CVQAppStgWrapFile.h"

CVQAppStgWrapFile::CVQAppStgWrapFile(std::shared_ptr<CVQFileI> wrapped, std::weak_ptr<CVQCatModuleAppStgImpl> module)
    : m_wrapped(std::move(wrapped)), m_module(std::move(module))
{
    VQVerifyNotNull(m_wrapped);
}

void CVQAppStgWrapFile::MarkModified()
{
    if (auto module = m_module.lock())
        module->MarkModified();
}

HRESULT CVQAppStgWrapFile::Write(const void* buffer, DWORD count, DWORD* written)
{
    const HRESULT hr = m_wrapped->Write(buffer, count, written);
    // The mark follows the result, so a refused write leaves the module's flag alone; the wrapped
    // file's HRESULT is returned unchanged.
    if (SUCCEEDED(hr))
        MarkModified();
    return hr;
}

HRESULT CVQAppStgWrapFile::SetSize(LONGLONG newSize)
{
    const HRESULT hr = m_wrapped->SetSize(newSize);
    if (SUCCEEDED(hr))
        MarkModified();
    return hr;
}
