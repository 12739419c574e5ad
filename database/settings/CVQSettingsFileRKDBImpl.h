#pragma once
// The settings of a catalogue, kept in a table of its database ("tblSettings": one row per
// value, STR_Name and BIN_Value). Only strings are kept, and GUIDs as their brace text;
// binary, DWORD and boolean values, enumeration, deletion, flushing and sub-settings are
// not: those operations answer false without touching the table or their outputs.
// The stored form of a value is described in VQSettingsValueForm.h. Names compare
// exactly, as the table's text column does.

#include "core/settings/CVQSettingsFileI.h"
#include "database/interfaces/CConnectionI.h"

#include <memory>
#include <string>

class CVQSettingsFileRKDBImpl : public CVQSettingsFileI {
public:
    // Opens the whole table; CVQError with the failing code when it cannot be opened.
    CVQSettingsFileRKDBImpl(std::shared_ptr<RKDB::CConnectionI> connection, const std::wstring& tableName);
    ~CVQSettingsFileRKDBImpl() override = default;

    bool GetBinary(const std::wstring& name, void* buffer, DWORD& size) override;
    bool GetDWORD(const std::wstring& name, DWORD& value) override;
    bool GetBool(const std::wstring& name, bool& value) override;
    bool GetGUID(const std::wstring& name, GUID& value) override;
    bool GetString(const std::wstring& name, std::wstring& value) override;

    bool SetBinary(const std::wstring& name, const void* data, DWORD size) override;
    bool SetDWORD(const std::wstring& name, DWORD value) override;
    bool SetBool(const std::wstring& name, bool value) override;
    bool SetGUID(const std::wstring& name, const GUID& value) override;
    bool SetString(const std::wstring& name, const std::wstring& text) override;

    bool EnumValues(DWORD index, std::wstring* name, WORD* type, DWORD* size) override;
    bool DeleteValue(const std::wstring& name) override;
    bool Flush() override;
    bool OpenSubSettings(const std::wstring& name, bool readOnly, bool openOnly,
                         std::shared_ptr<CVQSettingsFileI>& out) override;
    bool OpenSubSettings(const std::wstring& name, std::shared_ptr<CVQSettingsFileI>& out) override;
    bool EnumSubSettings(DWORD index, std::wstring& name) override;

private:
    // The row of that name, or null.
    std::shared_ptr<RKDB::CRecordI> FindRow(const std::wstring& name);

    std::shared_ptr<RKDB::CConnectionI> m_connection;
    std::shared_ptr<RKDB::CRecordSetI> m_table;
    std::wstring m_tableName;
};
