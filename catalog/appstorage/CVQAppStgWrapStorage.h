#pragma once
// A storage handed out by the application storage module: everything is passed on to the
// wrapped storage, and what changes the storage marks the module modified:
//   CreateFile    create always; create new or open always of a missing element;
//                 truncate of an existing one
//   CreateStorage create new; create always of a missing element
//   DeleteElement, RenameElement, SetElementInfo when they succeed
// Files opened through it mark the module when written to or resized. Once the module is
// gone, the storage still works and marks nothing.

#include "catalog/appstorage/CVQCatModuleAppStgImpl.h"
#include "core/storage/CVQFSBindableStorageI.h"

class CVQAppStgWrapStorage : public CVQStorageI,
                             public CVQFSBindableStorageI,
                             public std::enable_shared_from_this<CVQAppStgWrapStorage> {
public:
    CVQAppStgWrapStorage(std::shared_ptr<CVQStorageI> wrapped, std::weak_ptr<CVQCatModuleAppStgImpl> module);

    // The storage interface itself; the bindable one only when the wrapped storage answers
    // it; any other id is asked of the wrapped storage.
    bool QueryInterface(const GUID& iid, std::shared_ptr<void>& out) override;
    HRESULT CreateFile(const std::wstring& name, DWORD access, DWORD disposition,
                       std::shared_ptr<CVQFileI>& file) override;
    HRESULT CreateStorage(const std::wstring& name, DWORD disposition, std::shared_ptr<CVQStorageI>& storage) override;
    void GetElementsInfo(DWORD flags, SElementInfoExList& list) override { m_wrapped->GetElementsInfo(flags, list); }
    bool GetElementInfo(const std::wstring& name, DWORD flags, SElementInfoEx* info) override
    {
        return m_wrapped->GetElementInfo(name, flags, info);
    }
    bool SetElementInfo(const std::wstring& name, DWORD flags, const SElementInfoEx* info) override;
    HRESULT DeleteElement(const std::wstring& name) override;
    HRESULT RenameElement(const std::wstring& oldName, const std::wstring& newName) override;
    std::wstring GetSeparator() override { return m_wrapped->GetSeparator(); }
    bool ConvertSeparators(const std::wstring& path, const std::wstring& foreignSeparator, std::wstring& out) override
    {
        return m_wrapped->ConvertSeparators(path, foreignSeparator, out);
    }

    HRESULT GetFSPath(std::wstring& path) override;
    HRESULT BindToFS(const std::wstring& name, std::wstring& path) override;

private:
    void MarkModified();
    std::shared_ptr<CVQFSBindableStorageI> WrappedBindable();

    std::shared_ptr<CVQStorageI> m_wrapped;
    std::weak_ptr<CVQCatModuleAppStgImpl> m_module;
};
