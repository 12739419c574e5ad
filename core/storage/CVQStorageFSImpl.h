#pragma once
// A disk folder as a storage. Element names are single path components: an empty name,
// ".", "..", or one holding '/' or a NUL character is refused (E_INVALIDARG, or false from
// the boolean operations), so no name can reach outside the folder. Its separator is '/';
// a name holding '\' is an ordinary Linux name.
// Hold it as std::shared_ptr<CVQStorageI> (as OpenStorageFS hands it out): the concrete
// type has two CVQQIntI bases, so VQQueryInterface needs the interface pointer.

#include "core/storage/CVQFSBindableStorageI.h"
#include "core/storage/CVQStorageI.h"

#include <memory>
#include <string>

class CVQStorageFSImpl : public CVQStorageI,
                         public CVQFSBindableStorageI,
                         public std::enable_shared_from_this<CVQStorageFSImpl> {
public:
    // The folder must exist (else the CVQError of the last error is thrown) and be a
    // folder (else an internal error). Made through OpenStorageFS normally.
    explicit CVQStorageFSImpl(std::wstring folderPath);
    // A folder the caller has just seen to be one: not looked at again.
    struct SSeenFolder {};
    CVQStorageFSImpl(std::wstring folderPath, SSeenFolder);

    bool QueryInterface(const GUID& iid, std::shared_ptr<void>& out) override;

    HRESULT CreateFile(const std::wstring& name, DWORD access, DWORD disposition,
                       std::shared_ptr<CVQFileI>& file) override;
    HRESULT CreateStorage(const std::wstring& name, DWORD disposition,
                          std::shared_ptr<CVQStorageI>& storage) override;
    void GetElementsInfo(DWORD flags, SElementInfoExList& list) override;
    bool GetElementInfo(const std::wstring& name, DWORD flags, SElementInfoEx* info) override;
    bool SetElementInfo(const std::wstring&, DWORD, const SElementInfoEx*) override { return false; }
    HRESULT DeleteElement(const std::wstring& name) override;
    HRESULT RenameElement(const std::wstring& oldName, const std::wstring& newName) override;
    std::wstring GetSeparator() override { return L"/"; }
    bool ConvertSeparators(const std::wstring& path, const std::wstring& foreignSeparator,
                           std::wstring& out) override;

    HRESULT GetFSPath(std::wstring& path) override;
    HRESULT BindToFS(const std::wstring& name, std::wstring& path) override;

    const std::wstring& GetPath() const { return m_path; }

private:
    std::wstring ElementPath(const std::wstring& name) const;

    std::wstring m_path;
};

// Opens or creates the disk folder path as a storage. Dispositions: 2 refuses an existing
// path (0x800700B7); 1, 3 and 5 create a missing folder with its parents; 4 answers
// 0x80840065 for a missing path; a path that is a file answers E_FAIL.
HRESULT OpenStorageFS(const std::wstring& path, DWORD disposition, std::shared_ptr<CVQStorageI>& storage);
