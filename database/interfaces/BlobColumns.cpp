/*
 * Moves BLOB values between record columns and byte vectors or files. Reading copies the bytes out
 * of the record's value, and the file variant then writes that copy to a memory file. Writing
 * wraps a shared buffer in a VARIANT, and the file variant first loads the whole file into one
 * block. Failures of the record or file are thrown.
 */
#include "database/interfaces/BlobColumns.h"

#include "core/files/CVQFileMemImpl.h"
#include "core/errors/VQError.h"
#include "core/files/VQFileHelpers.h"
#include "database/interfaces/CMemBLOBPtr.h"
#include "platform/win/StrConv.h"

namespace RKDB {

void ReadBlobColumn(CRecordI& record, std::wstring_view column, std::vector<BYTE>& data, ULONGLONG& size)
{
    VARIANT value;
    ThrowIfFailed(record.GetValue(column, value));
    if (value.vt == VT_UNKNOWN) {
        auto blob = GetMemBlob(value);
        VQVerifyNotNull(blob);
        const BYTE* bytes = nullptr;
        ULONGLONG count = 0;
        ThrowIfFailed(blob->GetData(&bytes, &count));
        data.assign(bytes, bytes + count);
        size = count;
    } else if (value.vt == VT_NULL) {
        size = 0;
    } else if (value.vt == VT_BSTR) {
        // A column declared as text (by another program) keeps the bytes as they were
        // bound; the text converts back to them exactly.
        const std::string bytes = qbwin::WideToUtf8(value.bstrVal);
        data.assign(bytes.begin(), bytes.end());
        size = bytes.size();
    }
}

void WriteBlobColumn(CRecordI& record, std::wstring_view column, BlobBuffer buffer, ULONGLONG size)
{
    VARIANT value = MakeBlobVariant(std::move(buffer), size);
    // MakeBlobVariant reports a refused buffer (null with a size above 0) only through the type of
    // its result.
    VQVerify(value.vt == VT_UNKNOWN);
    ThrowIfFailed(record.SetValue(column, value));
}

void ReadBlobColumnToFile(CRecordI& record, std::wstring_view column, std::shared_ptr<CVQFileI>& file)
{
    std::vector<BYTE> data;
    ULONGLONG size = 0;
    ReadBlobColumn(record, column, data, size);
    // Keeps the cast to DWORD below from cutting the size: at most 4 GiB - 1 bytes pass.
    VQVerify(size <= 0xFFFFFFFFull && size <= data.size());
    auto memFile = std::make_shared<CVQFileMemImpl>(1024);
    // A NULL column leaves size at 0 and gives an empty file, not a null pointer.
    if (size > 0)
        ThrowIfFailed(memFile->Write(data.data(), static_cast<DWORD>(size), nullptr));
    file = std::move(memFile);
}

void WriteBlobColumnFromFile(CRecordI& record, std::wstring_view column, CVQFileI& file)
{
    CVQMallocPtr block;
    DWORD length = 0;
    ThrowIfFailed(ReadWholeFile(file, block, length));
    // The malloc'ed block is handed over to the buffer's owner; nothing is copied.
    std::shared_ptr<BYTE> owner(block.release(), VQFreeDeleter());
    WriteBlobColumn(record, column, BlobBuffer(owner, owner.get()), length);
}

} // namespace RKDB
