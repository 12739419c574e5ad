#pragma once

#include "core/errors/VQError.h"
#include "database/interfaces/IMemBlob.h"
#include "platform/win/Variant.h"

namespace RKDB {

// The in-memory BLOB object; its lifetime is that of the VARIANTs that hold it.
class CMemBLOBPtr : public CVQQIntI, public IMemBlob, public std::enable_shared_from_this<CMemBLOBPtr> {
public:
    static std::shared_ptr<CMemBLOBPtr> Create() { return std::make_shared<CMemBLOBPtr>(); }

    bool QueryInterface(const GUID& iid, std::shared_ptr<void>& out) override;
    HRESULT GetData(const BYTE** data, ULONGLONG* size) const override;
    HRESULT SetData(BlobBuffer buffer, ULONGLONG size) override;

private:
    BlobBuffer m_owner;
    const BYTE* m_data = nullptr;
    ULONGLONG m_size = 0;
    bool m_hasData = false;
};

// A VT_UNKNOWN VARIANT holding a new CMemBLOBPtr that shares the buffer.
VARIANT MakeBlobVariant(BlobBuffer buffer, ULONGLONG size);
// The IMemBlob of a VT_UNKNOWN value; null for any other value or object.
std::shared_ptr<IMemBlob> GetMemBlob(const VARIANT& value);

} // namespace RKDB
