#pragma once
// A storage that passes everything to the storage it wraps while keeping an accessor
// alive (an archive accessor wraps the storages it opens, so the archive stays open as long
// as any of them is held). Sub-storages come wrapped with the same accessor. Answers the
// bindable interface only when the wrapped storage does.

#include "core/storage/CVQFSBindableStorageI.h"
#include "core/storage/CVQStorageI.h"
#include "model/access/CAccessorI.h"

class CVQStgAccWrapper : public CVQStorageI,
                         public CVQFSBindableStorageI,
                         public std::enable_shared_from_this<CVQStgAccWrapper> {
public:
    CVQStgAccWrapper(std::shared_ptr<CVQStorageI> inner, std::shared_ptr<VQAcc::CAccessorI> accessor);

    bool QueryInterface(const GUID& iid, std::shared_ptr<void>& out) override;
    HRESULT CreateFile(const std::wstring& name, DWORD access, DWORD disposition,
                       std::shared_ptr<CVQFileI>& file) override;
    HRESULT CreateStorage(const std::wstring& name, DWORD disposition, std::shared_ptr<CVQStorageI>& storage) override;
    void GetElementsInfo(DWORD flags, SElementInfoExList& list) override;
    bool GetElementInfo(const std::wstring& name, DWORD flags, SElementInfoEx* info) override;
    bool SetElementInfo(const std::wstring& name, DWORD flags, const SElementInfoEx* info) override;
    HRESULT DeleteElement(const std::wstring& name) override;
    HRESULT RenameElement(const std::wstring& oldName, const std::wstring& newName) override;
    std::wstring GetSeparator() override;
    bool ConvertSeparators(const std::wstring& path, const std::wstring& foreignSeparator, std::wstring& out) override;

    HRESULT GetFSPath(std::wstring& path) override;
    HRESULT BindToFS(const std::wstring& name, std::wstring& path) override;

private:
    std::shared_ptr<CVQFSBindableStorageI> InnerBindable() const;

    std::shared_ptr<CVQStorageI> m_inner;
    std::shared_ptr<VQAcc::CAccessorI> m_accessor;
};
