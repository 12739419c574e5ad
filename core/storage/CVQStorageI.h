#pragma once
// A folder-like container of files and sub-storages behind one interface, so that the
// same code works over a disk folder, a database table, an archive, the network
// neighbourhood or memory. Holders ask a storage for its other interfaces by GUID.

#include "core/files/CVQFileI.h"
#include "core/errors/VQError.h"
#include "platform/win/Guid.h"

#include <ctime>
#include <memory>
#include <string>
#include <vector>

inline constexpr GUID IID_CVQStorageI =
    qbwin::MakeGuid(0x1511CA88, 0x4972, 0x4316, {0x83, 0xBB, 0xDE, 0x04, 0x98, 0x4D, 0xCD, 0x35});

// Dispositions of CreateFile / CreateStorage.
constexpr DWORD VQSTG_CREATE_ALWAYS = 1;
constexpr DWORD VQSTG_CREATE_NEW = 2;
constexpr DWORD VQSTG_OPEN_ALWAYS = 3;
constexpr DWORD VQSTG_OPEN_EXISTING = 4;
constexpr DWORD VQSTG_TRUNCATE_EXISTING = 5;

// Access bits of CreateFile.
constexpr DWORD VQSTG_ACCESS_READ = 1;
constexpr DWORD VQSTG_ACCESS_WRITE = 2;

// Element kinds.
constexpr LONG VQSTG_ELEM_STORAGE = 0;
constexpr LONG VQSTG_ELEM_FILE = 1;

// Element-information flag bits: which fields of SElementInfoEx are asked for.
constexpr DWORD VQSTG_INFO_SIZE = 1;
constexpr DWORD VQSTG_INFO_CREATION_TIME = 2;
constexpr DWORD VQSTG_INFO_LAST_ACCESS_TIME = 4;
constexpr DWORD VQSTG_INFO_LAST_WRITE_TIME = 8;

// Opening a storage with VQSTG_OPEN_EXISTING found no element of that name.
constexpr HRESULT VQ_E_STG_ELEMENT_NOT_FOUND = static_cast<HRESULT>(0x80840065u);

// Information on one element. Only the fields whose flag bit was asked for are filled.
struct SElementInfoEx {
    std::wstring name;           // within its storage, no path
    LONG kind = VQSTG_ELEM_FILE; // VQSTG_ELEM_FILE or VQSTG_ELEM_STORAGE
    LONGLONG size = 0;           // bytes
    std::time_t creationTime = 0;   // seconds since 1970 (UTC)
    std::time_t lastAccessTime = 0;
    std::time_t lastWriteTime = 0;
};

using SElementInfoExList = std::vector<SElementInfoEx>;

class CVQStorageI : public CVQQIntI {
public:
    // QueryInterface (from CVQQIntI): empties out first; true when iid is supported.
    ~CVQStorageI() override = default;

    virtual HRESULT CreateFile(const std::wstring& name, DWORD access, DWORD disposition,
                               std::shared_ptr<CVQFileI>& file) = 0;
    virtual HRESULT CreateStorage(const std::wstring& name, DWORD disposition,
                                  std::shared_ptr<CVQStorageI>& storage) = 0;
    // Clears list first, then appends one record per element.
    virtual void GetElementsInfo(DWORD flags, SElementInfoExList& list) = 0;
    // info may be null: then only existence is asked.
    virtual bool GetElementInfo(const std::wstring& name, DWORD flags, SElementInfoEx* info) = 0;
    virtual bool SetElementInfo(const std::wstring& name, DWORD flags, const SElementInfoEx* info) = 0;
    virtual HRESULT DeleteElement(const std::wstring& name) = 0;
    virtual HRESULT RenameElement(const std::wstring& oldName, const std::wstring& newName) = 0;
    virtual std::wstring GetSeparator() = 0;
    // Copies path to out with every foreign separator turned into this storage's one.
    virtual bool ConvertSeparators(const std::wstring& path, const std::wstring& foreignSeparator,
                                   std::wstring& out) = 0;
};

using CVQStoragePtr = std::shared_ptr<CVQStorageI>;
