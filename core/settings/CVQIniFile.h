#pragma once
// The program's INI text, as the settings file and the property exchange over it use it.
//
// UTF-8 lines (LF; CRs before the LF are dropped; a byte-order mark at the start is passed
// over):
//
//   ; Quillbrook settings
//   [Settings\UI]
//   LangID=1031
//   SkinResourcePath=/usr/share/quillbrook/skins/Blue.qss
//
// - A line "[name]" opens a section. A line "name=value" is a key of the current section: the
//   name is the text up to the first "=", and blanks around the name and the value are
//   dropped. Keys before the first section belong to the section "" (written as "[]").
// - Names and values are percent-encoded where they hold "%", control characters (a line
//   feed is "%0a"), blanks at either end or bytes that are not valid UTF-8 (a file name that
//   is not UTF-8 survives); key names also where they hold "=", ";", "#", "[" or "]", and
//   section names where they hold "[" or "]". "%3d" stands for the byte 0x3D.
// - Lines starting with ";" or "#", blank lines and lines that are neither a section nor a
//   key are passed over (a hand-edited file keeps working) and are not written back.
// - Names compare without regard to case and keep the case they were first given in. A later
//   key of the same name in a section replaces the value; a section named twice is one.
// - A text larger than kMaxFileSize, or with a line longer than kMaxLineLength, is refused
//   whole, so that a hostile file costs no more than that to read.

#include "platform/win/WinTypes.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class CVQIniFile {
public:
    static constexpr std::size_t kMaxFileSize = 1024 * 1024;
    static constexpr std::size_t kMaxLineLength = 64 * 1024;

    struct SKey {
        std::wstring name;
        std::wstring value;
        bool operator==(const SKey&) const = default;
    };
    struct SSection {
        std::wstring name;
        std::vector<SKey> keys;
    };

    // Throws CVQError (0x8007000D) naming the line, or the size, of a refused text.
    static CVQIniFile Parse(std::string_view text);
    std::string Format() const;

    // Reads the file (no further than the size cap) in place of what this object held. S_OK;
    // 0x80070002 when it is missing; 0x8007000D for a refused text (the reason is the last
    // error); 0x80070005 for something that is not a file; else the mapped errno. On failure
    // the object is unchanged.
    HRESULT Load(const std::wstring& path);
    // Replaces the file's content in one step (ReplaceFileContent).
    HRESULT Save(const std::wstring& path) const;

    bool GetValue(std::wstring_view section, std::wstring_view key, std::wstring& value) const;
    // Creates the section and the key when missing.
    void SetValue(std::wstring_view section, std::wstring_view key, std::wstring value);

    // The sections in the order they were first given, each with its keys in that order.
    const std::vector<SSection>& GetSections() const { return m_sections; }

    // Same sections and keys in the same order, names spelt the same.
    bool operator==(const CVQIniFile& other) const;

private:
    struct SSectionIndex {
        std::unordered_map<std::wstring, std::size_t> keys; // folded name -> position
    };
    std::size_t FindOrAddSection(std::wstring_view name);
    void SetKey(std::size_t section, std::wstring_view key, std::wstring value);

    std::vector<SSection> m_sections;
    std::vector<SSectionIndex> m_index; // beside m_sections
    std::unordered_map<std::wstring, std::size_t> m_sectionIndex; // folded name -> position
};
