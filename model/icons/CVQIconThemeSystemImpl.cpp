/*
 * Reads the icon names and file-type tables of the data folders into memory once and answers from
 * there. Both queries call Load first, which runs LoadIcons and LoadMime on the same folder list.
 * LoadIcons reduces the theme, its ancestors and the pixmaps to a set of names; LoadMime fills the
 * maps that GetFileTypeIcons chains from extension to type to icon names. Nothing changes these
 * tables after the load, so later const calls read them without a lock.
 */
#include "model/icons/CVQIconThemeSystemImpl.h"

#include "core/text/VQStrHelpers.h"
#include "platform/win/StrConv.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <system_error>
#include <utility>

namespace fs = std::filesystem;

namespace {

// Bounds that keep a broken or hostile installation from costing more than a real one.
constexpr int kMaxInheritDepth = 8;
// A theme's own folder is depth 0, so "48x48/apps" below it is depth 2; folders at depth 4 are
// still read, their subfolders are not.
constexpr int kMaxFolderDepth = 4;
constexpr std::size_t kMaxLineLength = 4096;

// The order is a priority: the user's folder comes first, and HOME serves only when XDG_DATA_HOME
// is unset or empty.
std::vector<std::string> DataDirs()
{
    std::vector<std::string> dirs;
    const char* home = std::getenv("XDG_DATA_HOME");
    if (home && *home)
        dirs.emplace_back(home);
    else if (const char* user = std::getenv("HOME"); user && *user)
        dirs.push_back(std::string(user) + "/.local/share");
    const char* shared = std::getenv("XDG_DATA_DIRS");
    std::string list = shared && *shared ? shared : "/usr/local/share:/usr/share";
    std::size_t begin = 0;
    // "/a::/b" gives "/a" and "/b", the empty piece being dropped. After the last piece begin is
    // one past the size, which ends the loop.
    while (begin <= list.size()) {
        std::size_t end = list.find(':', begin);
        if (end == std::string::npos)
            end = list.size();
        if (end > begin)
            dirs.push_back(list.substr(begin, end - begin));
        begin = end + 1;
    }
    return dirs;
}

// Calls take(line) for every line of the file shorter than the bound.
template <typename F>
void ForEachLine(const fs::path& file, F take)
{
    // A file that cannot be opened leaves the stream failed, so take is not called and callers
    // need no check of their own.
    std::ifstream in(file);
    std::string line;
    while (in && std::getline(in, line))
        if (line.size() < kMaxLineLength)
            take(line);
}

std::wstring Wide(const std::string& text)
{
    return qbwin::Utf8ToWide(text);
}

// Used both for storing extensions and for looking them up, so the keys agree whatever the case of
// the file name.
std::wstring LowerCase(std::wstring text)
{
    for (wchar_t& c : text)
        c = FoldCase(c);
    return text;
}

// The names listed by "Inherits=" in the theme's index.theme.
std::vector<std::string> InheritedThemes(const std::vector<std::string>& dataDirs, const std::string& theme)
{
    std::vector<std::string> inherited;
    for (const std::string& dir : dataDirs) {
        const fs::path index = fs::path(dir) / "icons" / theme / "index.theme";
        std::error_code ec;
        if (!fs::is_regular_file(index, ec))
            continue;
        ForEachLine(index, [&](const std::string& line) {
            if (line.rfind("Inherits=", 0) != 0)
                return;
            // Skips the 9 characters of "Inherits="; "Inherits=A,B" then gives "A" and "B". Names
            // with a slash and ".." are dropped because each name becomes a folder below "icons".
            std::string value = line.substr(9);
            std::size_t begin = 0;
            while (begin <= value.size()) {
                std::size_t end = value.find(',', begin);
                if (end == std::string::npos)
                    end = value.size();
                std::string name = value.substr(begin, end - begin);
                if (!name.empty() && name.find('/') == std::string::npos && name != "..")
                    inherited.push_back(name);
                begin = end + 1;
            }
        });
        // The first data folder that has an index.theme for this theme decides; later ones are not
        // merged in.
        break;
    }
    return inherited;
}

void CollectIconFiles(const fs::path& folder, int depth, std::unordered_set<std::wstring>& icons)
{
    std::error_code ec;
    // A missing folder sets ec, so the loop does not start; an error while advancing ends it with
    // the names found so far.
    fs::directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec);
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        const fs::directory_entry& entry = *it;
        std::error_code typeError;
        if (entry.is_directory(typeError)) {
            if (depth < kMaxFolderDepth)
                CollectIconFiles(entry.path(), depth + 1, icons);
            continue;
        }
        const std::string ext = entry.path().extension().string();
        // The extension must be in lower case. The stem is the icon name, so "folder.png" in
        // several size folders becomes the single entry "folder".
        if (ext == ".png" || ext == ".svg" || ext == ".xpm")
            icons.insert(Wide(entry.path().stem().string()));
    }
}

} // namespace

CVQIconThemeSystemImpl::CVQIconThemeSystemImpl(std::wstring themeName) : m_themeName(std::move(themeName)) {}

void CVQIconThemeSystemImpl::Load() const
{
    // Concurrent first callers wait here until the tables are filled. If the load throws, the flag
    // stays unset and the next call tries again.
    std::call_once(m_loaded, [this] {
        const std::vector<std::string> dirs = DataDirs();
        LoadIcons(dirs);
        LoadMime(dirs);
    });
}

void CVQIconThemeSystemImpl::LoadIcons(const std::vector<std::string>& dataDirs) const
{
    std::vector<std::string> themes;
    std::vector<std::string> pending{qbwin::WideToUtf8(m_themeName)};
    // Each pass handles one generation of inheritance. The themes list doubles as the record of
    // visited names, so themes that inherit each other are taken once.
    for (int depth = 0; depth < kMaxInheritDepth && !pending.empty(); ++depth) {
        std::vector<std::string> next;
        for (const std::string& theme : pending) {
            if (theme.empty() || theme.find('/') != std::string::npos || theme == ".." ||
                std::find(themes.begin(), themes.end(), theme) != themes.end())
                continue;
            themes.push_back(theme);
            for (std::string& inherited : InheritedThemes(dataDirs, theme))
                next.push_back(std::move(inherited));
        }
        pending = std::move(next);
    }
    // "hicolor" is the standard fallback theme, so it is added even when no theme names it.
    if (std::find(themes.begin(), themes.end(), "hicolor") == themes.end())
        themes.emplace_back("hicolor");
    for (const std::string& dir : dataDirs) {
        for (const std::string& theme : themes)
            CollectIconFiles(fs::path(dir) / "icons" / theme, 0, m_icons);
        // Starting at the maximum depth reads the files of "pixmaps" itself and none of its
        // subfolders.
        CollectIconFiles(fs::path(dir) / "pixmaps", kMaxFolderDepth, m_icons);
    }
}

void CVQIconThemeSystemImpl::LoadMime(const std::vector<std::string>& dataDirs) const
{
    // The first data folder that lists a key wins: XDG_DATA_HOME before XDG_DATA_DIRS, in their order.
    for (const std::string& dir : dataDirs) {
        const fs::path mime = fs::path(dir) / "mime";
        // Filled anew for each data folder, so weights compete only within one globs2 file.
        std::unordered_map<std::wstring, std::pair<int, std::wstring>> found;
        ForEachLine(mime / "globs2", [&](const std::string& line) {
            // weight:type:pattern[:flags]; only plain "*.ext" patterns are used here.
            if (line.empty() || line[0] == '#')
                return;
            const std::size_t first = line.find(':');
            const std::size_t second = first == std::string::npos ? first : line.find(':', first + 1);
            if (second == std::string::npos)
                return;
            const std::string weightText = line.substr(0, first);
            // At most three digits, so std::stoi cannot overflow or throw.
            if (weightText.empty() || weightText.size() > 3 ||
                weightText.find_first_not_of("0123456789") != std::string::npos)
                return;
            const int weight = std::stoi(weightText);
            const std::string type = line.substr(first + 1, second - first - 1);
            std::string pattern = line.substr(second + 1);
            // Cuts off the flags: "50:image/png:*.png:cs" leaves the pattern "*.png", and so the
            // extension "png" with weight 50.
            pattern = pattern.substr(0, pattern.find(':'));
            if (type.find('/') == std::string::npos || pattern.size() < 3 || pattern.compare(0, 2, "*.") != 0 ||
                pattern.find_first_of("*?[", 2) != std::string::npos)
                return;
            const std::wstring ext = LowerCase(Wide(pattern.substr(2)));
            auto it = found.find(ext);
            // Only a higher weight replaces an entry; at equal weights the line read first stays.
            if (it == found.end() || it->second.first < weight)
                found[ext] = {weight, Wide(type)};
        });
        // emplace leaves existing keys alone, so an earlier folder's type stays even if this one
        // has a higher weight.
        for (auto& [ext, entry] : found)
            m_extTypes.emplace(ext, std::move(entry));
        for (auto [file, map] : {std::pair{"icons", &m_typeIcons}, std::pair{"generic-icons", &m_genericIcons}})
            ForEachLine(mime / file, [&, map = map](const std::string& line) {
                const std::size_t colon = line.find(':');
                // Text is needed on both sides of the colon; otherwise the line is skipped.
                if (colon == std::string::npos || colon == 0 || colon + 1 == line.size())
                    return;
                map->emplace(Wide(line.substr(0, colon)), Wide(line.substr(colon + 1)));
            });
    }
}

bool CVQIconThemeSystemImpl::HasIcon(const std::wstring& name) const
{
    Load();
    return m_icons.count(name) != 0;
}

std::vector<std::wstring> CVQIconThemeSystemImpl::GetFileTypeIcons(const std::wstring& fileName) const
{
    Load();
    std::vector<std::wstring> names;
    // Only the part after the last dot counts: "a.tar.gz" is looked up as "gz". A name without a
    // dot, or ending in one, has no type.
    const std::size_t dot = fileName.rfind(L'.');
    if (dot == std::wstring::npos || dot + 1 == fileName.size())
        return names;
    auto type = m_extTypes.find(LowerCase(fileName.substr(dot + 1)));
    if (type == m_extTypes.end())
        return names;
    const std::wstring& mimeType = type->second.second;
    if (auto it = m_typeIcons.find(mimeType); it != m_typeIcons.end())
        names.push_back(it->second);
    // For "image/png" the list is the "icons" entry if there is one, "image-png", the
    // "generic-icons" entry if there is one, then "image-x-generic".
    std::wstring dashed = mimeType;
    std::replace(dashed.begin(), dashed.end(), L'/', L'-');
    names.push_back(dashed);
    if (auto it = m_genericIcons.find(mimeType); it != m_genericIcons.end())
        names.push_back(it->second);
    names.push_back(mimeType.substr(0, mimeType.find(L'/')) + L"-x-generic");
    return names;
}
