#pragma once
// A flat storage in memory whose files can be opened again, deleted and renamed, as an
// index needs: each open file has its own position over the shared bytes. Counts the
// elements ever created, so tests can see which files an index wrote.

#include "core/storage/CVQStorageI.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace fttest {

class CTestMemStorage : public CVQStorageI {
public:
    bool QueryInterface(const GUID& iid, std::shared_ptr<void>& out) override;
    HRESULT CreateFile(const std::wstring& name, DWORD access, DWORD disposition,
                       std::shared_ptr<CVQFileI>& file) override;
    HRESULT CreateStorage(const std::wstring&, DWORD, std::shared_ptr<CVQStorageI>& storage) override
    {
        storage.reset();
        return E_NOTIMPL;
    }
    void GetElementsInfo(DWORD flags, SElementInfoExList& list) override;
    bool GetElementInfo(const std::wstring& name, DWORD flags, SElementInfoEx* info) override;
    bool SetElementInfo(const std::wstring&, DWORD, const SElementInfoEx*) override { return false; }
    HRESULT DeleteElement(const std::wstring& name) override;
    HRESULT RenameElement(const std::wstring& oldName, const std::wstring& newName) override;
    std::wstring GetSeparator() override { return L"\\"; }
    bool ConvertSeparators(const std::wstring&, const std::wstring&, std::wstring&) override { return false; }

    std::vector<std::wstring> Names() const;
    // Makes every later read of the named file fail (a damaged medium).
    void Corrupt(const std::wstring& name);

private:
    std::map<std::wstring, std::shared_ptr<std::vector<std::uint8_t>>> m_files;
};

} // namespace fttest
