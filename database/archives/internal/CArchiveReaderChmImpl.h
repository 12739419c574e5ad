#pragma once
// Compiled help files (CHM) over chmlib. Every object of the file is an item, the internal
// ones ("#SYSTEM", "::DataSpace/...") included, folders as folders. Items are read through
// the unit records of the listing, never looked up again by name (chmlib's look-up ignores
// case and would mix up "README" and "Readme").

#include "database/archives/CArchiveReaderI.h"
#include "database/archives/ChmListing.h"

#include <mutex>

struct chmFile;

class CArchiveReaderChmImpl : public CArchiveReaderI {
public:
    // The listing through the installed reader (ChmListing.h), else chmlib here; its failures.
    // The file is opened with chmlib in this process when an object is first read.
    static HRESULT Open(const std::wstring& path, std::shared_ptr<CArchiveReaderI>& reader);
    ~CArchiveReaderChmImpl() override;

    DWORD GetPropFlags() const override { return VQ_ARC_PROP_PATH | VQ_ARC_PROP_SIZE | VQ_ARC_PROP_ISDIR; }
    const std::vector<SArchiveEntry>& GetEntries() const override { return m_entries; }
    HRESULT Extract(std::size_t index, CVQFileI& out, const std::wstring* password) override;

private:
    CArchiveReaderChmImpl() = default;

    std::wstring m_path;
    chmFile* m_chm = nullptr; // opened by the first Extract
    std::vector<SArchiveEntry> m_entries;
    std::vector<SChmUnit> m_units;
    std::mutex m_mutex; // chmlib keeps a block cache in its handle
};
