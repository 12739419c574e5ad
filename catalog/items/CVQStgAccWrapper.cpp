/*
 * Wraps a storage and passes each operation on to it, returning the inner results. Sub-storages
 * opened through it are wrapped in turn with the same accessor, so the accessor travels down the
 * tree. File system binding is offered only as far as the inner storage supports it.
 */
#include "catalog/items/CVQStgAccWrapper.h"

CVQStgAccWrapper::CVQStgAccWrapper(std::shared_ptr<CVQStorageI> inner, std::shared_ptr<VQAcc::CAccessorI> accessor)
    : m_inner(std::move(inner)), m_accessor(std::move(accessor))
{
    // The inner storage is required, since the forwarding calls use it without a test; the
    // accessor is not checked.
    VQVerifyNotNull(m_inner);
}

std::shared_ptr<CVQFSBindableStorageI> CVQStgAccWrapper::InnerBindable() const
{
    // Asked anew on each call and not cached; an empty result means that the inner storage cannot
    // be bound.
    return VQQueryInterface<CVQFSBindableStorageI>(m_inner, IID_CVQFSBindableStorageI);
}

bool CVQStgAccWrapper::QueryInterface(const GUID& iid, std::shared_ptr<void>& out)
{
    out.reset();
    if (iid == IID_CVQStorageI) {
        // The cast to the interface comes before the conversion to void, because the receiver gets
        // a bare address and it must be that of the requested base. shared_from_this needs the
        // wrapper to be owned by a shared_ptr.
        out = std::static_pointer_cast<CVQStorageI>(shared_from_this());
        return true;
    }
    if (iid == IID_CVQFSBindableStorageI) {
        // The wrapper has the binding methods in any case, so the inner storage is asked first;
        // otherwise callers would get an interface whose calls all end in E_NOINTERFACE.
        if (!InnerBindable())
            return false;
        out = std::static_pointer_cast<CVQFSBindableStorageI>(shared_from_this());
        return true;
    }
    // Other interfaces come from the inner object itself, so calls made through them do not pass
    // through this wrapper.
    return m_inner->QueryInterface(iid, out);
}

HRESULT CVQStgAccWrapper::CreateFile(const std::wstring& name, DWORD access, DWORD disposition,
                                     std::shared_ptr<CVQFileI>& file)
{
    // The file is handed out as the inner storage gives it, without a wrapper.
    return m_inner->CreateFile(name, access, disposition, file);
}

HRESULT CVQStgAccWrapper::CreateStorage(const std::wstring& name, DWORD disposition,
                                        std::shared_ptr<CVQStorageI>& storage)
{
    std::shared_ptr<CVQStorageI> opened;
    const HRESULT hr = m_inner->CreateStorage(name, disposition, opened);
    if (FAILED(hr))
        return hr;
    // Built only on success, so a failure leaves storage unchanged. Returning hr rather than S_OK
    // keeps other success codes visible.
    storage = std::make_shared<CVQStgAccWrapper>(opened, m_accessor);
    return hr;
}

void CVQStgAccWrapper::GetElementsInfo(DWORD flags, SElementInfoExList& list) { m_inner->GetElementsInfo(flags, list); }

bool CVQStgAccWrapper::GetElementInfo(const std::wstring& name, DWORD flags, SElementInfoEx* info)
{
    return m_inner->GetElementInfo(name, flags, info);
}

bool CVQStgAccWrapper::SetElementInfo(const std::wstring& name, DWORD flags, const SElementInfoEx* info)
{
    return m_inner->SetElementInfo(name, flags, info);
}

HRESULT CVQStgAccWrapper::DeleteElement(const std::wstring& name) { return m_inner->DeleteElement(name); }

HRESULT CVQStgAccWrapper::RenameElement(const std::wstring& oldName, const std::wstring& newName)
{
    return m_inner->RenameElement(oldName, newName);
}

std::wstring CVQStgAccWrapper::GetSeparator() { return m_inner->GetSeparator(); }

bool CVQStgAccWrapper::ConvertSeparators(const std::wstring& path, const std::wstring& foreignSeparator,
                                         std::wstring& out)
{
    return m_inner->ConvertSeparators(path, foreignSeparator, out);
}

HRESULT CVQStgAccWrapper::GetFSPath(std::wstring& path)
{
    // Tested again here, since these methods can be called on the wrapper without going through
    // QueryInterface.
    auto bindable = InnerBindable();
    return bindable ? bindable->GetFSPath(path) : E_NOINTERFACE;
}

HRESULT CVQStgAccWrapper::BindToFS(const std::wstring& name, std::wstring& path)
{
    auto bindable = InnerBindable();
    return bindable ? bindable->BindToFS(name, path) : E_NOINTERFACE;
}
