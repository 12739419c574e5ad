#pragma once
// Compiled help files (CHM) over chmlib. Every object of the file is an item, the internal
// ones ("#SYSTEM", "::DataSpace/...") included, folders as folders. Items are read through
// the unit records of the listing, never looked up again by name (chmlib's look-up ignores
// case and would mix up "README" and "Readme").

#include "database/archives/CArchiveReaderI.h"

#include <mutex>

struct chmFile;

class CArchiveReaderChmImpl : public CArchiveReaderI {
public:
    // E_FAIL for a file that is no CHM file; HRESULT_FROM_WIN32(ERROR_INVALID_DATA) for one
    // whose headers or directory are damaged (no directory header, a directory chunk size
    // past 1 MiB, a listing that runs in a circle).
    static HRESULT Open(const std::wstring& path, std::shared_ptr<CArchiveReaderI>& reader);
    ~CArchiveReaderChmImpl() override;

    DWORD GetPropFlags() const override { return VQ_ARC_PROP_PATH | VQ_ARC_PROP_SIZE | VQ_ARC_PROP_ISDIR; }
    const std::vector<SArchiveEntry>& GetEntries() const override { return m_entries; }
    HRESULT Extract(std::size_t index, CVQFileI& out, const std::wstring* password) override;

    struct SUnit {
        ULONGLONG start = 0;
        ULONGLONG length = 0;
        int space = 0;
        std::string path;
    };

private:
    CArchiveReaderChmImpl() = default;

    chmFile* m_chm = nullptr;
    std::vector<SArchiveEntry> m_entries;
    std::vector<SUnit> m_units;
    std::mutex m_mutex; // chmlib keeps a block cache in its handle
};
