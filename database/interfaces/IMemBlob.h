#pragma once
// A BLOB value held in memory. A BLOB column value travels as a VT_UNKNOWN VARIANT whose
// object answers IID_IMemBlob through CVQQIntI::QueryInterface.

#include "platform/win/Guid.h"
#include "platform/win/WinTypes.h"

#include <memory>
#include <vector>

namespace RKDB {

// {34E57C71-F7C9-4DEC-965C-17A76DF2F8F6}
inline constexpr GUID IID_IMemBlob =
    qbwin::MakeGuid(0x34E57C71, 0xF7C9, 0x4DEC, {0x96, 0x5C, 0x17, 0xA7, 0x6D, 0xF2, 0xF8, 0xF6});
// {00000000-0000-0000-C000-000000000046}
inline constexpr GUID IID_IUnknown =
    qbwin::MakeGuid(0x00000000, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46});

// Any reference-counted owner of the bytes; the aliasing constructor of shared_ptr lets
// a caller share a vector, an array or a part of a larger block without copying.
using BlobBuffer = std::shared_ptr<const BYTE>;

// Shares a vector's bytes (moved into the buffer's owner).
BlobBuffer MakeBlobBuffer(std::vector<BYTE> bytes);

class IMemBlob {
public:
    virtual ~IMemBlob() = default;
    // E_UNEXPECTED while no buffer is held. An empty BLOB answers S_OK with size 0.
    virtual HRESULT GetData(const BYTE** data, ULONGLONG* size) const = 0;
    // Keeps a reference to the caller's buffer; E_FAIL for a null buffer with a size above 0.
    virtual HRESULT SetData(BlobBuffer buffer, ULONGLONG size) = 0;
};

} // namespace RKDB
