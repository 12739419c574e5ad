#pragma once
// The text form of the settings store file, and the key tree it holds in memory.
//
// The file is UTF-8 text, one item per line (LF; a CR before the LF is ignored):
//
//   # Quillbrook settings, format 1
//   [Software\Quillbrook\AppLog]
//   dword LogLevel=2
//   string Title=My catalogue
//   binary Placement=2c0000000200
//
// - A line "[path]" opens a key; the path's components are separated by "\". Every key
//   gets its own line, so empty keys survive. "[]" is the root of the store; lines before
//   the first key line belong to the root as well.
// - A value line is "<type> <name>=<value>". Types: "dword" (decimal, or hexadecimal
//   after "0x"; 32-bit), "string" (the text), "binary" (two hexadecimal digits per byte).
//   White space around the type, the name and the value is ignored.
// - Names, paths and text are percent-encoded where they hold "%", control characters,
//   "=" (names), "[" or "]" (paths), white space at either end, or bytes that are not valid
//   UTF-8 (so file names that are not UTF-8 survive); "%41" stands for the byte 0x41.
// - Lines starting with "#" or ";" and blank lines are comments; they are not kept.
// - A value line of an unknown type, or one whose value does not parse, is kept as it is
//   and written back unchanged, but it is not a value: getters and enumeration do not see
//   it. A setter of the same name replaces it.
// - A key path of more than kMaxKeyDepth components is refused (the registry's own limit):
//   the whole file then fails to parse, with an error naming the line.
// Names and paths compare without regard to case, and keep the case they were created in.

#include "platform/win/WinTypes.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace VQSettingsStore {

// Stored value types (the registry type codes that the program's settings use).
constexpr DWORD REG_NONE = 0;
constexpr DWORD REG_SZ = 1;
constexpr DWORD REG_EXPAND_SZ = 2;
constexpr DWORD REG_BINARY = 3;
constexpr DWORD REG_DWORD = 4;
constexpr DWORD REG_MULTI_SZ = 7;
constexpr DWORD REG_QWORD = 11;

struct SValueEntry {
    std::wstring name;
    DWORD type = REG_NONE;
    // REG_DWORD: 4 bytes little-endian; REG_SZ: UTF-16LE with a terminating NUL unit;
    // REG_BINARY: the bytes.
    std::vector<BYTE> data;
    bool known = true;  // false: an entry this program does not understand
    bool named = true;  // false: a line that is no value line at all
    std::string rawLine; // the line as read, for an unknown entry
};

// The deepest key path the file may hold.
constexpr std::size_t kMaxKeyDepth = 512;

struct SKeyNode {
    SKeyNode() = default;
    // Frees the subtree without recursion: a deep tree never exhausts the stack.
    ~SKeyNode();
    SKeyNode(const SKeyNode&) = delete;
    SKeyNode& operator=(const SKeyNode&) = delete;

    std::wstring name;
    std::vector<SValueEntry> values;
    std::vector<std::unique_ptr<SKeyNode>> children;

    SKeyNode* FindChild(std::wstring_view childName) const;
    SKeyNode* FindOrAddChild(std::wstring_view childName);
    // Known or unknown entry of that name.
    SValueEntry* FindEntry(std::wstring_view valueName);
    // The known value of that name, or null.
    const SValueEntry* FindValue(std::wstring_view valueName) const;
    std::unique_ptr<SKeyNode> Clone() const;
};

// Comparison of key and value names: case-insensitive.
bool NamesEqual(std::wstring_view a, std::wstring_view b);
// Splits a key path at "\"; empty components are skipped.
std::vector<std::wstring> SplitKeyPath(std::wstring_view path);

// Throws CVQError (0x8007000D) naming the line when a key path is deeper than kMaxKeyDepth.
std::unique_ptr<SKeyNode> ParseStore(std::string_view text);
std::string FormatStore(const SKeyNode& root);

// Value data helpers.
std::vector<BYTE> DwordToData(DWORD v);
std::vector<BYTE> StringToData(std::wstring_view text);
// The whole text of REG_SZ data (the terminating NUL removed, embedded ones kept).
std::wstring DataToString(const std::vector<BYTE>& data);

} // namespace VQSettingsStore
