/*
 * Turns typed reads and writes into raw type-and-bytes entries of a shared CVQSettingsStore, under
 * one key path. The getters query the store afresh, check the stored type and decode the bytes;
 * the setters encode and pass through Set, which refuses when the object is not writable. No value
 * is cached here, so objects on the same store see each other's changes at once. Sub-settings
 * share the store and differ in path and write access.
 */
#include "core/settings/CVQSettingsFileRegImpl.h"

#include "core/errors/VQError.h"

#include <cstring>

using namespace VQSettingsStore;

namespace {

// Stored type to value type, searched in order, first match wins (so a dword always
// enumerates as a DWORD, never as a boolean).
struct STypePair {
    DWORD stored;
    WORD valueType;
};
// GUIDs are written as REG_SZ, so one set through SetGUID enumerates as a string.
const STypePair kTypeMap[] = {
    {REG_BINARY, VQSETTING_BINARY}, {REG_DWORD, VQSETTING_DWORD}, {REG_SZ, VQSETTING_STRING},
    {REG_DWORD, VQSETTING_BOOL},    {REG_NONE, VQSETTING_GUID},
};

// An empty side adds no separator: "a" and "b" give "a\b", while "a" and "" give "a", the parent
// key itself.
std::wstring JoinKeyPath(const std::wstring& parent, const std::wstring& child)
{
    if (parent.empty())
        return child;
    if (child.empty())
        return parent;
    return parent + L"\\" + child;
}

} // namespace

CVQSettingsFileRegImpl::CVQSettingsFileRegImpl(HKEY root, const std::wstring& subKeyPath)
    : m_store(CVQSettingsStore::ForRoot(root)), m_keyPath(subKeyPath)
{
    VQVerifyNotNull(m_store);
    // Must precede the check below: a read-only store cannot create the key, so there it has to
    // exist already. CreateKey also answers true for an existing key.
    m_writable = !m_store->IsReadOnly();
    VQVerify(m_writable ? m_store->CreateKey(m_keyPath) : m_store->KeyExists(m_keyPath));
}

CVQSettingsFileRegImpl::CVQSettingsFileRegImpl(std::shared_ptr<CVQSettingsStore> store, std::wstring keyPath,
                                               bool writable)
    : m_store(std::move(store)), m_keyPath(std::move(keyPath))
{
    VQVerifyNotNull(m_store);
    // The store has the last word: asking for write access on a read-only store still gives a
    // read-only object.
    m_writable = writable && !m_store->IsReadOnly();
}

bool CVQSettingsFileRegImpl::GetBinary(const std::wstring& name, void* buffer, DWORD& size)
{
    SValueEntry v;
    if (!m_store->QueryValue(m_keyPath, name, v))
        return false;
    // Kept because size is overwritten next. With 16 offered and 20 stored, size becomes 20, the
    // answer is false and the buffer stays untouched.
    const DWORD offered = size;
    size = static_cast<DWORD>(v.data.size()); // reported also when the buffer is too small
    if (v.type != REG_BINARY)
        return false;
    if (!buffer)
        return true;
    if (offered < v.data.size())
        return false;
    // An empty vector may hand out a null pointer, which memcpy must not get even for zero bytes.
    if (!v.data.empty())
        std::memcpy(buffer, v.data.data(), v.data.size());
    return true;
}

bool CVQSettingsFileRegImpl::GetDWORD(const std::wstring& name, DWORD& value)
{
    SValueEntry v;
    if (!m_store->QueryValue(m_keyPath, name, v) || v.type != REG_DWORD || v.data.size() != 4)
        return false;
    // Lowest byte first: 01 02 00 00 reads as 0x0201, or 513. The casts come before the shifts so
    // that a high byte of 0x80 or more does not shift into the sign bit of an int.
    value = static_cast<DWORD>(v.data[0]) | static_cast<DWORD>(v.data[1]) << 8 |
            static_cast<DWORD>(v.data[2]) << 16 | static_cast<DWORD>(v.data[3]) << 24;
    return true;
}

bool CVQSettingsFileRegImpl::GetBool(const std::wstring& name, bool& value)
{
    DWORD d = 0;
    // A dword of 2 or more is not taken as true; it counts as a missing value.
    if (!GetDWORD(name, d) || d > 1)
        return false;
    value = d == 1;
    return true;
}

bool CVQSettingsFileRegImpl::GetGUID(const std::wstring& name, GUID& value)
{
    value = GUID_NULL;
    SValueEntry v;
    if (!m_store->QueryValue(m_keyPath, name, v) || v.type != REG_SZ || v.data.size() > 64 * 2)
        return false;
    std::wstring text = DataToString(v.data);
    // Text ends at the first null, so a stored terminator does not reach the parser.
    if (const auto nul = text.find(L'\0'); nul != std::wstring::npos)
        text.resize(nul);
    if (text.empty() || text.front() != L'{')
        return false;
    const auto guid = qbwin::GuidFromString(text);
    if (!guid)
        return false;
    value = *guid;
    return true;
}

bool CVQSettingsFileRegImpl::GetString(const std::wstring& name, std::wstring& value)
{
    SValueEntry v;
    if (!m_store->QueryValue(m_keyPath, name, v) || v.type != REG_SZ)
        return false;
    std::wstring text = DataToString(v.data);
    if (const auto nul = text.find(L'\0'); nul != std::wstring::npos)
        text.resize(nul);
    value = std::move(text);
    return true;
}

// The setters' common gate. True means the store holds the value in memory; saving to disk comes
// later or on Flush.
bool CVQSettingsFileRegImpl::Set(const std::wstring& name, DWORD type, std::vector<BYTE> data)
{
    return m_writable && m_store->SetValue(m_keyPath, name, type, std::move(data));
}

bool CVQSettingsFileRegImpl::SetBinary(const std::wstring& name, const void* data, DWORD size)
{
    // Null with size 0 is allowed and stores an empty value.
    if (!data && size != 0)
        return false;
    const BYTE* bytes = static_cast<const BYTE*>(data);
    return Set(name, REG_BINARY, bytes ? std::vector<BYTE>(bytes, bytes + size) : std::vector<BYTE>());
}

bool CVQSettingsFileRegImpl::SetDWORD(const std::wstring& name, DWORD value)
{
    return Set(name, REG_DWORD, DwordToData(value));
}

bool CVQSettingsFileRegImpl::SetBool(const std::wstring& name, bool value)
{
    return Set(name, REG_DWORD, DwordToData(value ? 1 : 0));
}

bool CVQSettingsFileRegImpl::SetGUID(const std::wstring& name, const GUID& value)
{
    return Set(name, REG_SZ, StringToData(qbwin::GuidToString(value)));
}

bool CVQSettingsFileRegImpl::SetString(const std::wstring& name, const std::wstring& text)
{
    return Set(name, REG_SZ, StringToData(text));
}

bool CVQSettingsFileRegImpl::EnumValues(DWORD index, std::wstring* name, WORD* type, DWORD* size)
{
    SValueEntry v;
    if (!m_store->EnumValue(m_keyPath, index, v))
        return false;
    const STypePair* match = nullptr;
    for (const STypePair& p : kTypeMap)
        if (p.stored == v.type) {
            match = &p;
            break;
        }
    // A type outside the table has to stop here, because match is dereferenced below.
    VQVerify(match != nullptr);
    if (name)
        *name = v.name;
    if (type)
        *type = match->valueType;
    if (size)
        *size = static_cast<DWORD>(v.data.size());
    return true;
}

bool CVQSettingsFileRegImpl::DeleteValue(const std::wstring& name)
{
    // Also false when there is no such value.
    return m_writable && m_store->DeleteValue(m_keyPath, name);
}

// Saves the pending changes of the whole store, including those made through other objects.
bool CVQSettingsFileRegImpl::Flush() { return m_store->Flush(); }

bool CVQSettingsFileRegImpl::OpenSubSettings(const std::wstring& name, bool readOnly, bool openOnly,
                                             std::shared_ptr<CVQSettingsFileI>& out)
{
    try {
        const std::wstring path = JoinKeyPath(m_keyPath, name);
        if (!m_store->KeyExists(path)) {
            // Creating needs the right to add keys here.
            if (openOnly || !m_writable || !m_store->CreateKey(path))
                return false;
        }
        // readOnly limits only the returned object; out is assigned only on success.
        out = std::make_shared<CVQSettingsFileRegImpl>(m_store, path, !readOnly);
        return true;
    } catch (const CVQError&) {
        return false;
    }
}

bool CVQSettingsFileRegImpl::OpenSubSettings(const std::wstring& name, std::shared_ptr<CVQSettingsFileI>& out)
{
    return OpenSubSettings(name, false, false, out);
}

bool CVQSettingsFileRegImpl::EnumSubSettings(DWORD index, std::wstring& name)
{
    return m_store->EnumSubKey(m_keyPath, index, name);
}
