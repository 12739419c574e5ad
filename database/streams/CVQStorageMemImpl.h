#pragma once
// A storage held in memory: its files are memory files, its sub-storages further memory
// storages. Nothing is written anywhere else; the contents vanish with the last holder.
// Names are compared exactly (case-sensitive); a name that is empty, ".", "..", or holds
// '\', '/' or NUL is refused. Elements can be neither deleted nor renamed, and a file once
// created cannot be opened again through CreateFile. Elements are listed in the order in
// which they were made.

#include "core/storage/CVQStorageI.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class CVQStorageMemImpl : public CVQStorageI, public std::enable_shared_from_this<CVQStorageMemImpl> {
public:
    CVQStorageMemImpl() = default;

    // Answers only IID_CVQStorageI.
    bool QueryInterface(const GUID& iid, std::shared_ptr<void>& out) override;
    // Any existing name: HRESULT_FROM_WIN32(ERROR_ALREADY_EXISTS). Otherwise a new empty
    // memory file, shared between the storage and the caller; access and disposition
    // are not looked at.
    HRESULT CreateFile(const std::wstring& name, DWORD access, DWORD disposition,
                       std::shared_ptr<CVQFileI>& file) override;
    // An existing sub-storage is handed out again (the same object), except with
    // disposition 2; an existing file gives E_FAIL; a missing name with disposition 4
    // gives HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND).
    HRESULT CreateStorage(const std::wstring& name, DWORD disposition,
                          std::shared_ptr<CVQStorageI>& storage) override;
    void GetElementsInfo(DWORD flags, SElementInfoExList& list) override;
    bool GetElementInfo(const std::wstring& name, DWORD flags, SElementInfoEx* info) override;
    bool SetElementInfo(const std::wstring&, DWORD, const SElementInfoEx*) override { return false; }
    HRESULT DeleteElement(const std::wstring&) override { return E_FAIL; }
    HRESULT RenameElement(const std::wstring&, const std::wstring&) override { return E_FAIL; }
    std::wstring GetSeparator() override { return L"\\"; }
    bool ConvertSeparators(const std::wstring&, const std::wstring&, std::wstring&) override { return false; }

private:
    struct Element {
        std::wstring name;
        std::shared_ptr<CVQFileI> file;
        std::shared_ptr<CVQStorageI> storage;
    };
    void Describe(const Element& element, DWORD flags, SElementInfoEx& info) const;

    std::vector<Element> m_elements;
    std::unordered_map<std::wstring, std::size_t> m_index;
};
