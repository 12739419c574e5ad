/*
 * ParseStore turns the file's text into a tree of SKeyNode, and FormatStore turns such a tree back
 * into text. Parsing goes line by line: a key line moves the current node, and the other lines
 * that are not blank or comments become entries of that node through ParseValueLine and AddEntry.
 * Entries that were not understood keep their raw line, which FormatValues writes back verbatim;
 * known ones are rebuilt from type and data. Walks over the whole tree use explicit work lists, so
 * depth costs heap and not stack.
 */
#include "core/settings/VQSettingsStoreFormat.h"

#include "core/errors/VQError.h"
#include "core/settings/VQSettingsTextFields.h"
#include "platform/win/StrConv.h"

#include <utility>

namespace VQSettingsStore {

namespace {

using VQSettingsText::DecodeField;
using VQSettingsText::EncodeField;
using VQSettingsText::HexDigitValue;
using VQSettingsText::kHexDigits;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trim(std::string_view s) { return VQSettingsText::TrimBlanks(s); }

bool ParseDword(std::string_view s, DWORD& out)
{
    if (s.empty())
        return false;
    unsigned base = 10;
    // The prefix counts only with a digit after it: a bare "0x" stays decimal and fails at the
    // "x".
    if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        base = 16;
        s.remove_prefix(2);
    }
    std::uint64_t v = 0;
    for (char c : s) {
        const int d = HexDigitValue(c);
        // HexDigitValue also accepts letters, so the base test is what refuses "1A" as a decimal
        // number.
        if (d < 0 || static_cast<unsigned>(d) >= base)
            return false;
        v = v * base + static_cast<unsigned>(d);
        if (v > 0xFFFFFFFFull)
            return false;
    }
    out = static_cast<DWORD>(v);
    return true;
}

// Empty text gives empty data and succeeds. A bad digit leaves the bytes decoded so far in out;
// ParseValueLine clears them.
bool ParseHexBytes(std::string_view s, std::vector<BYTE>& out)
{
    if (s.size() % 2 != 0)
        return false;
    out.clear();
    out.reserve(s.size() / 2);
    for (std::size_t i = 0; i < s.size(); i += 2) {
        const int hi = HexDigitValue(s[i]);
        const int lo = HexDigitValue(s[i + 1]);
        if (hi < 0 || lo < 0)
            return false;
        out.push_back(static_cast<BYTE>(hi * 16 + lo));
    }
    return true;
}

// A repeated name takes over the place of its first entry, so the order of the file holds and
// names stay unique within a key. Lines without a name are appended, as there is nothing to match
// them by.
void AddEntry(SKeyNode& key, SValueEntry entry)
{
    // A later line of the same name wins, as when the file was written by a setter.
    if (SValueEntry* existing = entry.named ? key.FindEntry(entry.name) : nullptr) {
        *existing = std::move(entry);
        return;
    }
    key.values.push_back(std::move(entry));
}

void ParseValueLine(SKeyNode& key, std::string_view line)
{
    SValueEntry entry;
    entry.rawLine = std::string(line);
    entry.known = false;
    entry.named = false;

    const std::string_view trimmed = Trim(line);
    std::size_t space = 0;
    while (space < trimmed.size() && !IsBlank(trimmed[space])) ++space;
    // The search starts at the blank after the type and stops at the first "=". EncodeField writes
    // "=" in names as "%3D", so later ones belong to the value. In "dword LogLevel=2", space is 5
    // and eq is 14, which gives "dword", "LogLevel" and "2".
    const std::size_t eq = trimmed.find('=', space);
    if (space >= trimmed.size() || eq == std::string_view::npos) {
        key.values.push_back(std::move(entry)); // not a value line: kept, never seen
        return;
    }
    const std::string_view type = trimmed.substr(0, space);
    const std::string_view name = Trim(trimmed.substr(space, eq - space));
    const std::string_view value = Trim(trimmed.substr(eq + 1));
    // The name is set before the type is looked at, so FindEntry also finds an entry of unknown
    // type and a later line can replace it.
    entry.name = DecodeField(name);
    entry.named = true;

    if (type == "dword") {
        DWORD v = 0;
        if (ParseDword(value, v)) {
            entry.type = REG_DWORD;
            entry.data = DwordToData(v);
            entry.known = true;
        }
    } else if (type == "string") {
        entry.type = REG_SZ;
        entry.data = StringToData(DecodeField(value));
        entry.known = true;
    } else if (type == "binary") {
        if (ParseHexBytes(value, entry.data)) {
            entry.type = REG_BINARY;
            entry.known = true;
        }
    }
    // Just one form is kept: known entries are written from type and data, unknown ones from
    // rawLine.
    if (entry.known)
        entry.rawLine.clear();
    else
        entry.data.clear();
    AddEntry(key, std::move(entry));
}

void FormatValues(const SKeyNode& key, std::string& out)
{
    for (const SValueEntry& v : key.values) {
        if (!v.known) {
            out += v.rawLine;
            out += '\n';
            continue;
        }
        const std::string name = EncodeField(v.name, "=");
        switch (v.type) {
        case REG_DWORD: {
            DWORD d = 0;
            // Puts the bytes together lowest first, so 02 01 00 00 gives 258. Data shorter than
            // four bytes leaves the upper bits zero instead of reading past the end.
            for (std::size_t i = 0; i < 4 && i < v.data.size(); ++i)
                d |= static_cast<DWORD>(v.data[i]) << (8 * i);
            out += "dword " + name + "=" + std::to_string(d) + "\n";
            break;
        }
        case REG_SZ:
            out += "string " + name + "=" + EncodeField(DataToString(v.data), "") + "\n";
            break;
        // Every known type other than REG_DWORD and REG_SZ is written as binary, and so reads back
        // as REG_BINARY.
        default: {
            out += "binary " + name + "=";
            for (BYTE b : v.data) {
                out += kHexDigits[b >> 4];
                out += kHexDigits[b & 0xF];
            }
            out += '\n';
            break;
        }
        }
    }
}

} // namespace

bool NamesEqual(std::wstring_view a, std::wstring_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i] && VQSettingsText::FoldCase(a[i]) != VQSettingsText::FoldCase(b[i]))
            return false;
    return true;
}

// "\Software\\Quillbrook\" gives two parts, and an empty path gives none, which is how "[]" comes
// to mean the root. The loop ends because start becomes size + 1 after the last component.
std::vector<std::wstring> SplitKeyPath(std::wstring_view path)
{
    std::vector<std::wstring> parts;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find(L'\\', start);
        if (end == std::wstring_view::npos)
            end = path.size();
        if (end > start)
            parts.emplace_back(path.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

SKeyNode* SKeyNode::FindChild(std::wstring_view childName) const
{
    for (const auto& c : children)
        if (NamesEqual(c->name, childName))
            return c.get();
    return nullptr;
}

// Nodes are held by unique_ptr, so a returned pointer stays valid when children grows. A key that
// exists under another case is returned with its old spelling.
SKeyNode* SKeyNode::FindOrAddChild(std::wstring_view childName)
{
    if (SKeyNode* c = FindChild(childName))
        return c;
    children.push_back(std::make_unique<SKeyNode>());
    children.back()->name = std::wstring(childName);
    return children.back().get();
}

// The pointer leads into the values vector, so adding or removing entries can invalidate it.
SValueEntry* SKeyNode::FindEntry(std::wstring_view valueName)
{
    for (SValueEntry& v : values)
        if (v.named && NamesEqual(v.name, valueName))
            return &v;
    return nullptr;
}

const SValueEntry* SKeyNode::FindValue(std::wstring_view valueName) const
{
    for (const SValueEntry& v : values)
        if (v.known && NamesEqual(v.name, valueName))
            return &v;
    return nullptr;
}

SKeyNode::~SKeyNode()
{
    // Detach every descendant into one list before it is freed, so that no destructor
    // below this one has children left to free.
    std::vector<std::unique_ptr<SKeyNode>> pending = std::move(children);
    while (!pending.empty()) {
        std::unique_ptr<SKeyNode> node = std::move(pending.back());
        pending.pop_back();
        for (auto& child : node->children)
            pending.push_back(std::move(child));
        node->children.clear();
    }
}

// Copies node by node from a list of source and copy pairs. The raw pointers in the list stay good
// because each new node is already owned by its parent's children.
std::unique_ptr<SKeyNode> SKeyNode::Clone() const
{
    auto root = std::make_unique<SKeyNode>();
    std::vector<std::pair<const SKeyNode*, SKeyNode*>> pending{{this, root.get()}};
    while (!pending.empty()) {
        // Taken by value, since pop_back destroys the element.
        const auto [source, copy] = pending.back();
        pending.pop_back();
        copy->name = source->name;
        copy->values = source->values;
        copy->children.reserve(source->children.size());
        for (const auto& child : source->children) {
            copy->children.push_back(std::make_unique<SKeyNode>());
            pending.emplace_back(child.get(), copy->children.back().get());
        }
    }
    return root;
}

std::unique_ptr<SKeyNode> ParseStore(std::string_view text)
{
    auto root = std::make_unique<SKeyNode>();
    SKeyNode* current = root.get();
    std::size_t pos = 0;
    std::size_t lineNumber = 0;
    std::string_view line;
    while (VQSettingsText::NextLine(text, pos, line)) {
        // Counts blank and comment lines too, so the number in the error matches the file.
        ++lineNumber;
        const std::string_view trimmed = Trim(line);
        if (trimmed.empty() || trimmed.front() == '#' || trimmed.front() == ';')
            continue;
        if (trimmed.front() == '[' && trimmed.back() == ']' && trimmed.size() >= 2) {
            // The path is decoded before it is split, so an encoded "%5C" also acts as a
            // separator.
            const std::vector<std::wstring> parts = SplitKeyPath(DecodeField(Trim(trimmed.substr(1, trimmed.size() - 2))));
            if (parts.size() > kMaxKeyDepth)
                throw CVQError(HRESULT_FROM_WIN32(ERROR_INVALID_DATA),
                               L"Settings file, line " + std::to_wstring(lineNumber) + L": the key is nested deeper than " +
                                   std::to_wstring(kMaxKeyDepth) + L" levels.");
            // Paths are absolute, so each key line starts again from the root. A key that appears
            // twice leads to the same node and its values merge.
            current = root.get();
            for (const std::wstring& part : parts)
                current = current->FindOrAddChild(part);
            continue;
        }
        // Gets the untrimmed line, so that an unknown entry keeps its surrounding blanks when
        // written back.
        ParseValueLine(*current, line);
    }
    return root;
}

std::string FormatStore(const SKeyNode& root)
{
    std::string out = "# Quillbrook settings, format 1\n";
    // Keys in depth-first order, each with its full path; the root's line only when it
    // holds values. Iterative: the depth of a tree built in memory is not bounded.
    if (!root.values.empty())
        out += "[]\n";
    FormatValues(root, out);
    std::vector<std::pair<const SKeyNode*, std::wstring>> pending;
    // Pushed in reverse because the list is popped from its end: with children A and B, A comes
    // out first, and its own children go on top of B and precede it.
    for (auto it = root.children.rbegin(); it != root.children.rend(); ++it)
        pending.emplace_back(it->get(), (*it)->name);
    while (!pending.empty()) {
        auto [key, path] = std::move(pending.back());
        pending.pop_back();
        out += '[';
        // Only the output is encoded. The path in the list stays plain, so child paths built from
        // it are not encoded twice.
        out += EncodeField(path, "[]");
        out += "]\n";
        FormatValues(*key, out);
        for (auto it = key->children.rbegin(); it != key->children.rend(); ++it)
            pending.emplace_back(it->get(), path + L"\\" + (*it)->name);
    }
    return out;
}

std::vector<BYTE> DwordToData(DWORD v)
{
    return {static_cast<BYTE>(v), static_cast<BYTE>(v >> 8), static_cast<BYTE>(v >> 16), static_cast<BYTE>(v >> 24)};
}

std::vector<BYTE> StringToData(std::wstring_view text) { return qbwin::WideToUtf16LEBytes(text, true); }

// Joins byte pairs low byte first, so 41 00 is "A"; an odd last byte is ignored. One closing NUL
// at most is dropped, which keeps NULs that belong to the text.
std::wstring DataToString(const std::vector<BYTE>& data)
{
    std::u16string units;
    units.reserve(data.size() / 2);
    for (std::size_t i = 0; i + 1 < data.size(); i += 2)
        units.push_back(static_cast<char16_t>(data[i] | (data[i + 1] << 8)));
    if (!units.empty() && units.back() == 0)
        units.pop_back();
    // The program wrote these units from its own text: a byte of a file name survives.
    return qbwin::Utf16ToWide(units, qbwin::LoneSurrogates::KeepByteEscapes);
}

} // namespace VQSettingsStore
