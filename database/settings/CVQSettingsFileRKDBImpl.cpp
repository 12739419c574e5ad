/*
 * Keeps string settings as rows of a database table, converting the value bytes through
 * VQSettingsValueForm. Reads and writes both start with FindRow; a write then updates the row
 * found or adds a new one through m_table, which the constructor opens. GUIDs take the same path
 * as text. A CVQError raised while a string is read or written comes back as false, whereas the
 * constructor lets it through.
 */
#include "database/settings/CVQSettingsFileRKDBImpl.h"

#include "core/errors/VQError.h"
#include "database/interfaces/BlobColumns.h"
#include "database/sqlite/CRecFinder.h"
#include "database/interfaces/IMemBlob.h"
#include "database/settings/VQSettingsValueForm.h"

#include <vector>

namespace {

const wchar_t kNameColumn[] = L"STR_Name";
const wchar_t kValueColumn[] = L"BIN_Value";

} // namespace

CVQSettingsFileRKDBImpl::CVQSettingsFileRKDBImpl(std::shared_ptr<RKDB::CConnectionI> connection,
                                                 const std::wstring& tableName)
    : m_connection(std::move(connection)), m_tableName(tableName)
{
    VQVerifyNotNull(m_connection);
    // m_table serves to make new rows; look-ups go through the connection and the table's name.
    ThrowIfFailed(m_connection->OpenTable(m_tableName, m_table));
}

std::shared_ptr<RKDB::CRecordI> CVQSettingsFileRKDBImpl::FindRow(const std::wstring& name)
{
    // Settings are read a few times per opening; a finder per call keeps no statement alive.
    std::shared_ptr<RKDB::CRecFinder> finder;
    ThrowIfFailed(m_connection->CreateRecFinder(m_tableName, kNameColumn, finder));
    VQVerifyNotNull(finder);
    std::shared_ptr<RKDB::CRecordI> record;
    // The finder answers false for a failed look-up as well as for a missing row, and both come
    // back as null.
    if (!finder->FindRecord(qbwin::MakeVariantBstr(name), record))
        return nullptr;
    return record;
}

bool CVQSettingsFileRKDBImpl::GetString(const std::wstring& name, std::wstring& value)
{
    try {
        const auto record = FindRow(name);
        if (!record)
            return false;
        std::vector<BYTE> bytes;
        ULONGLONG size = 0;
        RKDB::ReadBlobColumn(*record, kValueColumn, bytes, size);
        // A size above the bytes delivered would make the decoder read past the end of the buffer.
        if (size > bytes.size())
            return false;
        return VQSettingsValueForm::DecodeCatalogText(bytes.data(), static_cast<std::size_t>(size), value);
    } catch (const CVQError&) {
        return false;
    }
}

bool CVQSettingsFileRKDBImpl::SetString(const std::wstring& name, const std::wstring& text)
{
    try {
        auto record = FindRow(name);
        // A row already found is reused, so that the name does not get a second one; a new row
        // needs its name column set as well.
        if (!record) {
            ThrowIfFailed(m_table->NewRecord(record));
            ThrowIfFailed(record->SetValue(kNameColumn, qbwin::MakeVariantBstr(name)));
        }
        std::vector<BYTE> form = VQSettingsValueForm::EncodeText(text);
        // Taken before the call because C++ does not fix the order in which arguments are
        // evaluated: form.size() written there could see a vector already moved from.
        const ULONGLONG size = form.size();
        RKDB::WriteBlobColumn(*record, kValueColumn, RKDB::MakeBlobBuffer(std::move(form)), size);
        // Update reports failure by its HRESULT rather than by an exception, so it is turned into
        // false here.
        return SUCCEEDED(record->Update());
    } catch (const CVQError&) {
        return false;
    }
}

bool CVQSettingsFileRKDBImpl::GetGUID(const std::wstring& name, GUID& value)
{
    std::wstring text;
    if (!GetString(name, text))
        return false;
    // Text that does not parse as a GUID gives false like a missing row, and value is written only
    // after the parse succeeds.
    const auto guid = qbwin::GuidFromString(text);
    if (!guid)
        return false;
    value = *guid;
    return true;
}

bool CVQSettingsFileRKDBImpl::SetGUID(const std::wstring& name, const GUID& value)
{
    // The value is stored as ordinary string data, so GetString on the same name returns the
    // GUID's text.
    return SetString(name, qbwin::GuidToString(value));
}

// The kinds this store does not keep: false, outputs and table untouched.
bool CVQSettingsFileRKDBImpl::GetBinary(const std::wstring&, void*, DWORD&) { return false; }
bool CVQSettingsFileRKDBImpl::GetDWORD(const std::wstring&, DWORD&) { return false; }
bool CVQSettingsFileRKDBImpl::GetBool(const std::wstring&, bool&) { return false; }
bool CVQSettingsFileRKDBImpl::SetBinary(const std::wstring&, const void*, DWORD) { return false; }
bool CVQSettingsFileRKDBImpl::SetDWORD(const std::wstring&, DWORD) { return false; }
bool CVQSettingsFileRKDBImpl::SetBool(const std::wstring&, bool) { return false; }
bool CVQSettingsFileRKDBImpl::EnumValues(DWORD, std::wstring*, WORD*, DWORD*) { return false; }
bool CVQSettingsFileRKDBImpl::DeleteValue(const std::wstring&) { return false; }
bool CVQSettingsFileRKDBImpl::Flush() { return false; }
bool CVQSettingsFileRKDBImpl::OpenSubSettings(const std::wstring&, bool, bool, std::shared_ptr<CVQSettingsFileI>&)
{
    return false;
}
bool CVQSettingsFileRKDBImpl::OpenSubSettings(const std::wstring&, std::shared_ptr<CVQSettingsFileI>&)
{
    return false;
}
bool CVQSettingsFileRKDBImpl::EnumSubSettings(DWORD, std::wstring&) { return false; }
