#pragma once
// Typed name/value settings arranged in a tree of sub-settings. The user's settings live
// in the per-user settings store (CVQSettingsFileRegImpl); a catalogue keeps its own in a
// table of its database, old catalogue files in a table of a Jet database.
//
// Every operation answers whether it succeeded. A getter that answers false leaves its
// output as it was (GetGUID zeroes the GUID first), so callers keep their defaults by
// presetting the output. An implementation that does not keep a value type answers false
// from that type's getter and setter without touching the output, and false from every
// other operation it does not support; callers treat that as a missing value.

#include "platform/win/Guid.h"
#include "platform/win/WinTypes.h"

#include <memory>
#include <string>

// Value types as EnumValues reports them.
enum EVQSettingType : WORD {
    VQSETTING_BINARY = 0,
    VQSETTING_DWORD = 1,
    VQSETTING_BOOL = 2,
    VQSETTING_GUID = 3,
    VQSETTING_STRING = 4,
};

class CVQSettingsFileI {
public:
    virtual ~CVQSettingsFileI() = default;

    // buffer may be null: then only the size is asked. size is in/out, in bytes.
    virtual bool GetBinary(const std::wstring& name, void* buffer, DWORD& size) = 0;
    virtual bool GetDWORD(const std::wstring& name, DWORD& value) = 0;
    virtual bool GetBool(const std::wstring& name, bool& value) = 0;
    virtual bool GetGUID(const std::wstring& name, GUID& value) = 0;
    virtual bool GetString(const std::wstring& name, std::wstring& value) = 0;

    // Every setter creates or replaces the value.
    virtual bool SetBinary(const std::wstring& name, const void* data, DWORD size) = 0;
    virtual bool SetDWORD(const std::wstring& name, DWORD value) = 0;
    virtual bool SetBool(const std::wstring& name, bool value) = 0;
    virtual bool SetGUID(const std::wstring& name, const GUID& value) = 0;
    virtual bool SetString(const std::wstring& name, const std::wstring& text) = 0;

    // false when there is no value at index; each output may be null.
    virtual bool EnumValues(DWORD index, std::wstring* name, WORD* type, DWORD* size) = 0;
    virtual bool DeleteValue(const std::wstring& name) = 0;
    virtual bool Flush() = 0;

    // openOnly: the sub-settings must exist; otherwise they are created when missing.
    virtual bool OpenSubSettings(const std::wstring& name, bool readOnly, bool openOnly,
                                 std::shared_ptr<CVQSettingsFileI>& out) = 0;
    // Read and write, created when missing.
    virtual bool OpenSubSettings(const std::wstring& name, std::shared_ptr<CVQSettingsFileI>& out) = 0;
    // false when there is no sub-settings at index.
    virtual bool EnumSubSettings(DWORD index, std::wstring& name) = 0;
};

using CVQSettingsFilePtr = std::shared_ptr<CVQSettingsFileI>;
