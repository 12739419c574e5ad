/*
 * Looks up a string setting by scanning a Jet table row by row until a name matches, then decodes
 * the value bytes copied out of that row. One constructor opens the reader on a database file and
 * throws if that fails; the other takes a reader already made. Once constructed, the object
 * reports failures of its reader as false, and operations other than GetString answer false
 * outright.
 */
#include "database/settings/CVQSettingsFileADOImpl.h"

#include "core/errors/VQError.h"
#include "database/jet/CJetTableReaderMdbImpl.h"
#include "database/settings/VQSettingsValueForm.h"

#include <vector>

CVQSettingsFileADOImpl::CVQSettingsFileADOImpl(const std::wstring& databasePath, const std::wstring& tableName)
{
    ThrowIfFailed(RKDB::CJetTableReaderMdbImpl::Open(databasePath, tableName, L"STR_Name", L"BIN_Value", m_reader));
}

CVQSettingsFileADOImpl::CVQSettingsFileADOImpl(RKDB::CJetTableReaderPtr reader) : m_reader(std::move(reader))
{
    // GetString uses the reader without a test of its own, so null is caught here.
    VQVerifyNotNull(m_reader);
}

bool CVQSettingsFileADOImpl::GetString(const std::wstring& name, std::wstring& value)
{
    try {
        bool found = false;
        std::vector<BYTE> bytes;
        // The visitor's answer steers the scan: true goes on to the next row, false ends it at the
        // first match.
        const HRESULT hr = m_reader->ScanRows([&](const std::wstring& rowName, const BYTE* data, std::size_t size) {
            if (!VQSettingsValueForm::NamesMatch(rowName, name))
                return true;
            found = true;
            // The copy is needed because decoding happens after the scan, outside the callback
            // that was given data. An empty value leaves bytes empty, and DecodeJetText then
            // refuses it as too short.
            if (size > 0)
                bytes.assign(data, data + size);
            return false;
        });
        if (FAILED(hr) || !found)
            return false;
        return VQSettingsValueForm::DecodeJetText(bytes.data(), bytes.size(), value);
    } catch (const CVQError&) {
        return false;
    }
}

// The kinds this store does not keep, and every change: false, outputs untouched.
bool CVQSettingsFileADOImpl::GetBinary(const std::wstring&, void*, DWORD&) { return false; }
bool CVQSettingsFileADOImpl::GetDWORD(const std::wstring&, DWORD&) { return false; }
bool CVQSettingsFileADOImpl::GetBool(const std::wstring&, bool&) { return false; }
bool CVQSettingsFileADOImpl::GetGUID(const std::wstring&, GUID&) { return false; }
bool CVQSettingsFileADOImpl::SetBinary(const std::wstring&, const void*, DWORD) { return false; }
bool CVQSettingsFileADOImpl::SetDWORD(const std::wstring&, DWORD) { return false; }
bool CVQSettingsFileADOImpl::SetBool(const std::wstring&, bool) { return false; }
bool CVQSettingsFileADOImpl::SetGUID(const std::wstring&, const GUID&) { return false; }
bool CVQSettingsFileADOImpl::SetString(const std::wstring&, const std::wstring&) { return false; }
bool CVQSettingsFileADOImpl::EnumValues(DWORD, std::wstring*, WORD*, DWORD*) { return false; }
bool CVQSettingsFileADOImpl::DeleteValue(const std::wstring&) { return false; }
bool CVQSettingsFileADOImpl::Flush() { return false; }
bool CVQSettingsFileADOImpl::OpenSubSettings(const std::wstring&, bool, bool, std::shared_ptr<CVQSettingsFileI>&)
{
    return false;
}
bool CVQSettingsFileADOImpl::OpenSubSettings(const std::wstring&, std::shared_ptr<CVQSettingsFileI>&)
{
    return false;
}
bool CVQSettingsFileADOImpl::EnumSubSettings(DWORD, std::wstring&) { return false; }
