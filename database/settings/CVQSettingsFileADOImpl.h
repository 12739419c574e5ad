#pragma once
// The settings of an old catalogue file kept in a Jet database: its settings table
// ("tblSettings", one row per value: STR_Name, BIN_Value), read through a Jet table reader
// (libmdb). Old files are only read, to learn their "CatEngineVersion" before they are
// converted, so the store is read-only: every setter answers false.
//
// A Jet value is the 16-bit type code 4 (string), the text in UTF-16LE units and two
// further 16-bit units that are never part of the text. Only string values are kept:
// every other getter and operation answers false and leaves its output untouched.
// Names are found as the table's text index finds them: without regard to case, the first
// matching row.

#include "core/settings/CVQSettingsFileI.h"
#include "database/jet/CJetTableReaderI.h"

#include <memory>
#include <string>

class CVQSettingsFileADOImpl : public CVQSettingsFileI {
public:
    // Opens the table of the Jet database file; CVQError with the reader's code on failure.
    CVQSettingsFileADOImpl(const std::wstring& databasePath, const std::wstring& tableName);
    explicit CVQSettingsFileADOImpl(RKDB::CJetTableReaderPtr reader);
    ~CVQSettingsFileADOImpl() override = default;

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
    RKDB::CJetTableReaderPtr m_reader;
};
