/*
 * Holds a BLOB in memory as a reference-counted object that a VARIANT can carry: MakeBlobVariant
 * wraps a shared buffer, and GetMemBlob gets the object back through QueryInterface.
 */
#include "database/interfaces/CMemBLOBPtr.h"

namespace RKDB {

BlobBuffer MakeBlobBuffer(std::vector<BYTE> bytes)
{
    auto owner = std::make_shared<const std::vector<BYTE>>(std::move(bytes));
    // Points at the bytes but owns the whole vector, which lives as long as the buffer is held.
    return BlobBuffer(owner, owner->data());
}

bool CMemBLOBPtr::QueryInterface(const GUID& iid, std::shared_ptr<void>& out)
{
    if (iid == IID_IMemBlob) {
        // Cast to the exact base before the type is lost in void*, since each base may lie at
        // another address.
        out = std::shared_ptr<void>(shared_from_this(), static_cast<IMemBlob*>(this));
        return true;
    }
    if (iid == IID_IUnknown) {
        out = std::shared_ptr<void>(shared_from_this(), static_cast<CVQQIntI*>(this));
        return true;
    }
    return false;
}

HRESULT CMemBLOBPtr::GetData(const BYTE** data, ULONGLONG* size) const
{
    // Tells a BLOB never set from an empty one, which succeeds with size 0.
    if (!m_hasData)
        return E_UNEXPECTED;
    if (data)
        *data = m_data;
    if (size)
        *size = m_size;
    return S_OK;
}

HRESULT CMemBLOBPtr::SetData(BlobBuffer buffer, ULONGLONG size)
{
    if (!buffer && size > 0)
        return E_FAIL;
    // Read before the move, which empties buffer.
    m_data = buffer.get();
    m_owner = std::move(buffer);
    m_size = size;
    m_hasData = true;
    return S_OK;
}

VARIANT MakeBlobVariant(BlobBuffer buffer, ULONGLONG size)
{
    auto blob = CMemBLOBPtr::Create();
    VARIANT v;
    if (FAILED(blob->SetData(std::move(buffer), size)))
        return v;
    v.vt = VT_UNKNOWN;
    v.punkVal = std::move(blob);
    return v;
}

std::shared_ptr<IMemBlob> GetMemBlob(const VARIANT& value)
{
    if (value.vt != VT_UNKNOWN)
        return nullptr;
    return VQQueryInterface<IMemBlob>(value.punkVal, IID_IMemBlob);
}

} // namespace RKDB
