#include "core/settings/CVQIniFile.h"

#include "core/errors/VQError.h"
#include "core/files/VQFileHelpers.h"
#include "core/settings/VQSettingsTextFields.h"

#include <memory>

namespace {

using VQSettingsText::DecodeField;
using VQSettingsText::EncodeField;
using VQSettingsText::TrimBlanks;

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kKeySpecials = "=;#[]";
constexpr std::string_view kSectionSpecials = "[]";

[[noreturn]] void Refuse(std::wstring reason)
{
    throw CVQError(HRESULT_FROM_WIN32(ERROR_INVALID_DATA), L"Settings file: " + std::move(reason));
}

} // namespace

CVQIniFile CVQIniFile::Parse(std::string_view text)
{
    if (text.size() > kMaxFileSize)
        Refuse(L"larger than " + std::to_wstring(kMaxFileSize) + L" bytes.");
    if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark)
        text.remove_prefix(kByteOrderMark.size());

    CVQIniFile ini;
    std::size_t current = static_cast<std::size_t>(-1); // no section yet
    std::size_t lineNumber = 0;
    std::size_t pos = 0;
    std::string_view line;
    while (VQSettingsText::NextLine(text, pos, line)) {
        ++lineNumber;
        if (line.size() > kMaxLineLength)
            Refuse(L"line " + std::to_wstring(lineNumber) + L" is longer than " + std::to_wstring(kMaxLineLength) +
                   L" bytes.");
        const std::string_view trimmed = TrimBlanks(line);
        if (trimmed.empty() || trimmed.front() == ';' || trimmed.front() == '#')
            continue;
        if (trimmed.size() >= 2 && trimmed.front() == '[' && trimmed.back() == ']') {
            current = ini.FindOrAddSection(DecodeField(TrimBlanks(trimmed.substr(1, trimmed.size() - 2))));
            continue;
        }
        const std::size_t eq = trimmed.find('=');
        if (eq == std::string_view::npos)
            continue; // neither a section nor a key
        if (current == static_cast<std::size_t>(-1))
            current = ini.FindOrAddSection(std::wstring());
        ini.SetKey(current, DecodeField(TrimBlanks(trimmed.substr(0, eq))), DecodeField(TrimBlanks(trimmed.substr(eq + 1))));
    }
    return ini;
}

std::string CVQIniFile::Format() const
{
    std::string out = "; Quillbrook settings\n";
    for (const SSection& section : m_sections) {
        out += '[';
        out += EncodeField(section.name, kSectionSpecials);
        out += "]\n";
        for (const SKey& key : section.keys) {
            out += EncodeField(key.name, kKeySpecials);
            out += '=';
            out += EncodeField(key.value, std::string_view());
            out += '\n';
        }
    }
    return out;
}

HRESULT CVQIniFile::Load(const std::wstring& path)
{
    try {
        std::shared_ptr<CVQFileI> file;
        HRESULT hr = OpenFSFileForRead(path, file);
        if (FAILED(hr))
            return hr;
        // One byte past the cap tells a file that is too large from one that just fits.
        std::string text(kMaxFileSize + 1, '\0');
        std::size_t have = 0;
        while (have < text.size()) {
            DWORD read = 0;
            hr = file->Read(text.data() + have, static_cast<DWORD>(text.size() - have), &read);
            if (hr == STRSAFE_E_END_OF_FILE || (SUCCEEDED(hr) && read == 0))
                break;
            if (FAILED(hr))
                return hr;
            have += read;
        }
        text.resize(have);
        *this = Parse(text);
        return S_OK;
    } catch (const CVQError& e) {
        return CVQErrorGlobal::Store(e);
    }
}

HRESULT CVQIniFile::Save(const std::wstring& path) const { return ReplaceFileContent(path, Format()); }

bool CVQIniFile::GetValue(std::wstring_view section, std::wstring_view key, std::wstring& value) const
{
    const auto s = m_sectionIndex.find(VQSettingsText::FoldCase(section));
    if (s == m_sectionIndex.end())
        return false;
    const auto k = m_index[s->second].keys.find(VQSettingsText::FoldCase(key));
    if (k == m_index[s->second].keys.end())
        return false;
    value = m_sections[s->second].keys[k->second].value;
    return true;
}

void CVQIniFile::SetValue(std::wstring_view section, std::wstring_view key, std::wstring value)
{
    SetKey(FindOrAddSection(section), key, std::move(value));
}

void CVQIniFile::SetKey(std::size_t section, std::wstring_view key, std::wstring value)
{
    auto [it, added] = m_index[section].keys.try_emplace(VQSettingsText::FoldCase(key), m_sections[section].keys.size());
    if (added)
        m_sections[section].keys.push_back(SKey{std::wstring(key), std::move(value)});
    else
        m_sections[section].keys[it->second].value = std::move(value);
}

bool CVQIniFile::operator==(const CVQIniFile& other) const
{
    if (m_sections.size() != other.m_sections.size())
        return false;
    for (std::size_t i = 0; i < m_sections.size(); ++i)
        if (m_sections[i].name != other.m_sections[i].name || m_sections[i].keys != other.m_sections[i].keys)
            return false;
    return true;
}

std::size_t CVQIniFile::FindOrAddSection(std::wstring_view name)
{
    auto [it, added] = m_sectionIndex.try_emplace(VQSettingsText::FoldCase(name), m_sections.size());
    if (added) {
        m_sections.push_back(SSection{std::wstring(name), {}});
        m_index.emplace_back();
    }
    return it->second;
}
