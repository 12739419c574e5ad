/*
 * Finds skin descriptor files in a folder and turns each usable one into a record. CollectSkins
 * walks the folder, ReadSkinFile loads one file within the size limit, ParseSkinDescriptor takes
 * the name from the first line, and ParseSkinThemesIni turns the remaining lines into colour
 * schemes. A file that is refused at one of these steps is passed over and the walk goes on with
 * the next.
 */
#include "app/shell/themes/VQSkinFiles.h"

#include "core/resources/VQResources.h"
#include "core/text/VQStrHelpers.h"
#include "platform/win/StrConv.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace QBUI {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kNameKey = "Name=";
// Deeper folders than this are not searched (a folder tree of skins is shallow).
constexpr int kMaxFolderDepth = 16;

std::wstring_view TrimLeft(std::wstring_view text)
{
    const std::size_t start = text.find_first_not_of(L" \t");
    return start == std::wstring_view::npos ? std::wstring_view() : text.substr(start);
}

// The first count characters of text equal head, without regard to case.
bool StartsNoCase(std::wstring_view text, std::wstring_view head)
{
    return text.size() >= head.size() && EqualsNoCase(text.substr(0, head.size()), head);
}

// The text after the line's first "=", trimmed on the left.
std::wstring ValueOf(std::wstring_view line)
{
    // The caller has made sure that the line holds a "=". "Sizes = NormalSize" gives "NormalSize";
    // blanks at the end stay part of the value.
    return std::wstring(TrimLeft(line.substr(line.find(L'=') + 1)));
}

// Calls onLine for each line, without its line end (LF, or CR LF).
template <class F> void ForEachLine(std::wstring_view text, F&& onLine)
{
    while (!text.empty()) {
        const std::size_t end = text.find(L'\n');
        // With no line feed left, end is npos and substr takes the whole remainder, so a last line
        // without a line end is still reported.
        std::wstring_view line = text.substr(0, end);
        if (!line.empty() && line.back() == L'\r')
            line.remove_suffix(1);
        onLine(line);
        if (end == std::wstring_view::npos)
            break;
        text.remove_prefix(end + 1);
    }
}

bool HasSkinExtension(const fs::path& file)
{
    return EqualsNoCase(qbwin::Utf8ToWide(file.extension().string()), kSkinFileExtension);
}

void CollectIn(std::vector<SSkinRecord>& list, const fs::path& folder, bool recurse, int depth)
{
    // Listing errors arrive in ec instead of as exceptions. A folder that fails midway keeps the
    // entries read up to then.
    std::error_code ec;
    std::vector<fs::directory_entry> entries;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        entries.push_back(*it);
    // The iterator promises no order, so sorting by path is what makes the list come out the same
    // each time.
    std::sort(entries.begin(), entries.end(),
              [](const fs::directory_entry& a, const fs::directory_entry& b) { return a.path() < b.path(); });
    for (const fs::directory_entry& entry : entries) {
        std::error_code statEc;
        if (entry.is_symlink(statEc) && entry.is_directory(statEc))
            continue; // a folder link may lead back up the tree
        if (entry.is_directory(statEc)) {
            // The start folder has depth 0, so folders down to 16 levels below it are read and the
            // next level is passed over.
            if (recurse && depth < kMaxFolderDepth)
                CollectIn(list, entry.path(), recurse, depth + 1);
            continue;
        }
        if (!HasSkinExtension(entry.path()))
            continue;
        SSkinRecord record;
        if (ReadSkinFile(qbwin::Utf8ToWide(entry.path().string()), record))
            list.push_back(std::move(record));
    }
}

} // namespace

std::wstring GetStylesFolder() { return GetProgramDataSubfolder(kStylesFolderName); }

std::vector<SSkinColorScheme> ParseSkinThemesIni(std::wstring_view text)
{
    std::vector<SSkinColorScheme> schemes;
    // iniFile doubles as the parser's state: while it is empty, outside a file section or after
    // the section's scheme was stored, key lines are ignored.
    std::wstring iniFile, scheme, sizes;
    ForEachLine(text, [&](std::wstring_view raw) {
        const std::wstring_view line = TrimLeft(raw);
        if (line.empty() || line.front() == L';')
            return;
        // "[File.NormalBlue]" has 17 characters: 6 are skipped in front and 1 at the end, which
        // leaves the 10 of "NormalBlue" and gives "NormalBlue.ini".
        if (StartsNoCase(line, L"[file")) {
            // The name between "[File." and the closing bracket.
            iniFile = std::wstring(line.size() > 7 ? line.substr(6, line.size() - 7) : std::wstring_view()) + L".ini";
            scheme.clear();
            sizes.clear();
            return;
        }
        // Any other section ends the file section, so its keys cannot be taken for those of a
        // scheme.
        if (line.front() == L'[') {
            iniFile.clear();
            scheme.clear();
            sizes.clear();
            return;
        }
        const std::size_t equals = line.find(L'=');
        if (iniFile.empty() || equals == std::wstring_view::npos || equals == 0)
            return;
        if (StartsNoCase(line, L"ColorSchemes"))
            scheme = ValueOf(line);
        else if (StartsNoCase(line, L"Sizes"))
            sizes = ValueOf(line);
        // The two keys may come in either order. Clearing iniFile makes the rest of the section
        // count for nothing.
        if (!scheme.empty() && !sizes.empty()) {
            schemes.push_back({iniFile, scheme, sizes});
            iniFile.clear();
        }
    });
    return schemes;
}

bool ParseSkinDescriptor(std::string_view bytes, SSkinRecord& record)
{
    if (bytes.starts_with("\xEF\xBB\xBF"))
        bytes.remove_prefix(3);
    const std::size_t end = bytes.find('\n');
    std::string_view first = bytes.substr(0, end);
    if (!first.empty() && first.back() == '\r')
        first.remove_suffix(1);
    // Unlike the keys of the theme list, this one must match exactly, so "name=X" or a leading
    // blank makes the file no skin.
    if (!first.starts_with(kNameKey))
        return false;
    std::wstring name = qbwin::Utf8ToWide(first.substr(kNameKey.size()));
    // The cut comes after the conversion, so the limit counts wide characters and not UTF-8 bytes.
    if (name.size() > kMaxSkinNameLength)
        name.resize(kMaxSkinNameLength);
    if (name.empty())
        return false;
    const std::string_view rest = end == std::string_view::npos ? std::string_view() : bytes.substr(end + 1);
    std::vector<SSkinColorScheme> schemes = ParseSkinThemesIni(qbwin::Utf8ToWide(rest));
    if (schemes.empty())
        return false;
    // The record is written only after the name and the schemes have both passed; on false it is
    // as the caller gave it.
    record.displayName = std::move(name);
    record.schemes = std::move(schemes);
    return true;
}

bool ReadSkinFile(const std::wstring& path, SSkinRecord& record)
{
    std::ifstream in(fs::path(qbwin::WideToUtf8(path)), std::ios::binary);
    if (!in)
        return false;
    // One byte more than allowed tells a file that is too large, however it was stat'ed.
    std::string bytes(kMaxSkinFileSize + 1, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A file shorter than the buffer ends the read with the fail and end-of-file bits set, which
    // is the normal case here. Only a broken stream is refused, and gcount tells how much arrived.
    if (in.bad())
        return false;
    const auto got = static_cast<std::size_t>(in.gcount());
    if (got > kMaxSkinFileSize)
        return false;
    bytes.resize(got);
    if (!ParseSkinDescriptor(bytes, record))
        return false;
    record.path = path;
    return true;
}

void CollectSkins(std::vector<SSkinRecord>& list, const std::wstring& folder, bool recurse)
{
    CollectIn(list, fs::path(qbwin::WideToUtf8(folder)), recurse, 0);
}

void CollectFolderSkins(std::vector<SSkinRecord>& list, const std::wstring& folder)
{
    CollectSkins(list, folder, false);
}

} // namespace QBUI
