#pragma once
// Reading and writing BLOB columns of records, as bytes or as files.

#include "core/files/CVQFileI.h"
#include "database/interfaces/CRecordI.h"
#include "database/interfaces/IMemBlob.h"

#include <string>
#include <vector>

namespace RKDB {

// VT_UNKNOWN: a copy of the bytes and their count. VT_NULL: size 0, data untouched.
// VT_BSTR (a column declared as text): the text's UTF-8 bytes. Any other type: both
// untouched. A failing record throws CVQError.
void ReadBlobColumn(CRecordI& record, std::wstring_view column, std::vector<BYTE>& data, ULONGLONG& size);
// Sets the column to a BLOB that shares the caller's buffer (no copy until it is bound).
void WriteBlobColumn(CRecordI& record, std::wstring_view column, BlobBuffer buffer, ULONGLONG size);
// The bytes in a new memory file, positioned at its end.
void ReadBlobColumnToFile(CRecordI& record, std::wstring_view column, std::shared_ptr<CVQFileI>& file);
void WriteBlobColumnFromFile(CRecordI& record, std::wstring_view column, CVQFileI& file);

} // namespace RKDB
