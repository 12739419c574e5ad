#pragma once
// Recognises catalogue files of one engine version.

#include "platform/win/Guid.h"

#include <memory>
#include <string>

class CDWSReaderI {
public:
    virtual ~CDWSReaderI() = default;
    virtual WORD GetVersion() const = 0;
    // The catalogue GUID the last probe found; null when the file has none.
    virtual GUID GetCatalogGUID() const = 0;
    // S_OK when the file is of this engine version; 0x80820068 when it is locked by another
    // user of it; any other failure when it is not recognised.
    virtual HRESULT Probe(const std::wstring& path) = 0;
};

using CDWSReaderPtr = std::shared_ptr<CDWSReaderI>;
