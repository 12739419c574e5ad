#pragma once
// A read-only stream over any file, for parsers: the catalogue's XML import wraps its
// file in one and hands it to the reader. Keeps the file alive while it lives.

#include "core/files/CVQFileI.h"
#include "core/files/CVQStreamI.h"

#include <memory>

class CStreamOnVQFileImpl : public CVQStreamI {
public:
    explicit CStreamOnVQFileImpl(std::shared_ptr<CVQFileI> file);

    // A null buffer: E_INVALIDARG; count 0: S_OK. Otherwise the file's Read, its code
    // unchanged (STRSAFE_E_END_OF_FILE at the end). read may be null whatever the file.
    HRESULT Read(void* buffer, ULONG count, ULONG* read) override;
    // The file's size.
    HRESULT Stat(ULONGLONG& size) override;

private:
    std::shared_ptr<CVQFileI> m_file;
};
