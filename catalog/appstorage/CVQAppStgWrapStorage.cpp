/*
 * Wraps a storage so that changes made through it reach the module's modified flag. Each changing
 * call goes to the wrapped storage first, and the module is marked once that call has succeeded.
 * Files and storages opened here are wrapped in turn with the same weak module pointer, so a
 * change several levels down still arrives at the same flag.
 */
#include "catalog/appstorage/CVQAppStgWrapStorage.h"

#include "catalog/appstorage/CVQAppStgWrapFile.h"

CVQAppStgWrapStorage::CVQAppStgWrapStorage(std::shared_ptr<CVQStorageI> wrapped,
                                           std::weak_ptr<CVQCatModuleAppStgImpl> module)
    : m_wrapped(std::move(wrapped)), m_module(std::move(module))
{
    VQVerifyNotNull(m_wrapped);
}

void CVQAppStgWrapStorage::MarkModified()
{
    if (auto module = m_module.lock())
        module->MarkModified();
}

std::shared_ptr<CVQFSBindableStorageI> CVQAppStgWrapStorage::WrappedBindable()
{
    // Asked afresh at each use; null means that the wrapped storage has no bindable side.
    return VQQueryInterface<CVQFSBindableStorageI>(m_wrapped, IID_CVQFSBindableStorageI);
}

bool CVQAppStgWrapStorage::QueryInterface(const GUID& iid, std::shared_ptr<void>& out)
{
    out.reset();
    if (iid == IID_CVQStorageI) {
        // The cast selects the interface's own base before the type is lost in the void pointer:
        // with two interface bases the addresses can differ, and the caller casts back to the
        // interface it asked for.
        out = std::static_pointer_cast<CVQStorageI>(shared_from_this());
        return true;
    }
    if (iid == IID_CVQFSBindableStorageI) {
        if (!WrappedBindable())
            return false;
        out = std::static_pointer_cast<CVQFSBindableStorageI>(shared_from_this());
        return true;
    }
    // What comes back here is the wrapped storage's own answer, not a wrapper.
    return m_wrapped->QueryInterface(iid, out);
}

HRESULT CVQAppStgWrapStorage::CreateFile(const std::wstring& name, DWORD access, DWORD disposition,
                                         std::shared_ptr<CVQFileI>& file)
{
    // Must be asked before the open, which may itself make the element; afterwards it would always
    // seem to have existed.
    const bool existed = m_wrapped->GetElementInfo(name, 0, nullptr);
    std::shared_ptr<CVQFileI> opened;
    const HRESULT hr = m_wrapped->CreateFile(name, access, disposition, opened);
    if (FAILED(hr))
        return hr;
    file = std::make_shared<CVQAppStgWrapFile>(opened, m_module);
    // Opening a missing "a" with VQSTG_OPEN_ALWAYS has existed false and counts as a change;
    // opening it again the same way has existed true and does not.
    const bool changed = disposition == VQSTG_CREATE_ALWAYS ||
                         ((disposition == VQSTG_CREATE_NEW || disposition == VQSTG_OPEN_ALWAYS) && !existed) ||
                         (disposition == VQSTG_TRUNCATE_EXISTING && existed);
    if (changed)
        MarkModified();
    return hr;
}

HRESULT CVQAppStgWrapStorage::CreateStorage(const std::wstring& name, DWORD disposition,
                                            std::shared_ptr<CVQStorageI>& storage)
{
    const bool existed = m_wrapped->GetElementInfo(name, 0, nullptr);
    std::shared_ptr<CVQStorageI> opened;
    const HRESULT hr = m_wrapped->CreateStorage(name, disposition, opened);
    if (FAILED(hr))
        return hr;
    // The caller's pointer is set on success alone; after a failure it keeps what it held.
    storage = std::make_shared<CVQAppStgWrapStorage>(opened, m_module);
    if (disposition == VQSTG_CREATE_NEW || (disposition == VQSTG_CREATE_ALWAYS && !existed))
        MarkModified();
    return hr;
}

bool CVQAppStgWrapStorage::SetElementInfo(const std::wstring& name, DWORD flags, const SElementInfoEx* info)
{
    const bool done = m_wrapped->SetElementInfo(name, flags, info);
    if (done)
        MarkModified();
    return done;
}

HRESULT CVQAppStgWrapStorage::DeleteElement(const std::wstring& name)
{
    const HRESULT hr = m_wrapped->DeleteElement(name);
    if (SUCCEEDED(hr))
        MarkModified();
    return hr;
}

HRESULT CVQAppStgWrapStorage::RenameElement(const std::wstring& oldName, const std::wstring& newName)
{
    const HRESULT hr = m_wrapped->RenameElement(oldName, newName);
    if (SUCCEEDED(hr))
        MarkModified();
    return hr;
}

HRESULT CVQAppStgWrapStorage::GetFSPath(std::wstring& path)
{
    // Held in a local so that the interface tested for null is the very one called.
    auto bindable = WrappedBindable();
    return bindable ? bindable->GetFSPath(path) : E_NOINTERFACE;
}

HRESULT CVQAppStgWrapStorage::BindToFS(const std::wstring& name, std::wstring& path)
{
    auto bindable = WrappedBindable();
    return bindable ? bindable->BindToFS(name, path) : E_NOINTERFACE;
}
