#pragma once
// The readers of the known engine versions, asked in turn which one recognises a file.

#include "catalog/files/CDWSReaderI.h"

#include <mutex>
#include <vector>

class CDWSReadersTable {
public:
    // Appends; false when a reader of the same version is there.
    bool Register(const CDWSReaderPtr& reader);
    // The first reader whose probe succeeds, and the catalogue GUID that probe found. A
    // locked file (0x80820068) stops the search and is returned; a file that the reader of
    // its kind found damaged gives 0x80820069 (its text in CVQErrorGlobal); no reader:
    // 0x80820067.
    // Probes run one at a time, so that the GUID is the one of this path.
    HRESULT FindReader(const std::wstring& path, CDWSReaderPtr& reader, GUID* catalogGuid = nullptr) const;

private:
    mutable std::mutex m_lock;
    std::vector<CDWSReaderPtr> m_readers;
};
