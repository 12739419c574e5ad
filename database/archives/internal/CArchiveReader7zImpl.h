#pragma once
// 7z archives over libarchive. Encrypted items (which libarchive cannot decrypt) and
// archives with an encrypted listing go through the 7-Zip program (VQ7zzTool.h).
// Extraction keeps one libarchive reader open and walks forward, so reading the items in
// order reads the archive once.

#include "database/archives/C7ZOpenCallbackGUI.h"
#include "database/archives/CArchiveReaderI.h"

#include <mutex>

struct archive;

class CArchiveReader7zImpl : public CArchiveReaderI {
public:
    // E_FAIL for a file that is no 7z archive; VQ_E_ARC_WRONG_PASSWORD when the listing is
    // encrypted and the password (asked through openCallback) does not open it.
    static HRESULT Open(const std::wstring& path, C7ZOpenCallbackGUI& openCallback, std::shared_ptr<CArchiveReaderI>& reader);
    ~CArchiveReader7zImpl() override;

    DWORD GetPropFlags() const override { return m_propFlags; }
    const std::vector<SArchiveEntry>& GetEntries() const override { return m_entries; }
    HRESULT Extract(std::size_t index, CVQFileI& out, const std::wstring* password) override;

private:
    CArchiveReader7zImpl() = default;
    HRESULT Reopen();
    void CloseCursor();

    std::string m_path; // UTF-8
    std::vector<SArchiveEntry> m_entries;
    std::vector<std::string> m_storedPaths; // as 7zz names them ('/'), for encrypted items
    DWORD m_propFlags = 0;
    bool m_listedBy7zz = false; // the listing is encrypted: every extraction goes through 7zz

    std::mutex m_mutex;
    archive* m_cursor = nullptr;
    std::size_t m_cursorNext = 0; // index of the header the cursor reads next
};
