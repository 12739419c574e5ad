/*
 * Turns mountinfo text into a table of mounts and finds the mount that holds a path.
 * ReadMountTable loads the text and ParseMountInfo splits it into lines and fields, skipping lines
 * that do not fit. Entries keep the order of the file, and FindMountFor relies on that to prefer
 * the later of two mounts on one point.
 */
#include "platform/drives/MountTable.h"

#include <fstream>
#include <sstream>

namespace qbdrv {

namespace {

// Decodes the \ooo escapes of mountinfo fields.
std::string Unescape(std::string_view field)
{
    std::string out;
    out.reserve(field.size());
    for (std::size_t i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size()) {
            const char a = field[i + 1], b = field[i + 2], c = field[i + 3];
            // The first digit stops at 3 so that the value fits a byte. For \040 the digits give
            // 0, 4 << 3 and 0, which is 32, a blank. Anything else is kept as it stands.
            if (a >= '0' && a <= '3' && b >= '0' && b <= '7' && c >= '0' && c <= '7') {
                out += static_cast<char>(((a - '0') << 6) | ((b - '0') << 3) | (c - '0'));
                i += 3;
                continue;
            }
        }
        out += field[i];
    }
    return out;
}

// The views point into line, so they are valid only as long as its text is. Runs of blanks count
// as one separator.
std::vector<std::string_view> SplitFields(std::string_view line)
{
    std::vector<std::string_view> fields;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
            ++i;
        const std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t')
            ++i;
        if (i > start)
            fields.push_back(line.substr(start, i - start));
        if (fields.size() > 64)
            break; // no real line has that many optional fields
    }
    return fields;
}

std::string TrimTrailingSlash(std::string path)
{
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

} // namespace

std::vector<SMountEntry> ParseMountInfo(std::string_view text, std::size_t maxEntries)
{
    std::vector<SMountEntry> table;
    std::size_t pos = 0;
    while (pos < text.size() && table.size() < maxEntries) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;

        // id parent major:minor root mount-point options [optional...] - type source super-options
        const auto f = SplitFields(line);
        // Optional fields start at index 6 and vary in number, so the "-" has to be searched for.
        // In "36 25 11:0 / /media/cd ro shared:5 - iso9660 /dev/sr0 ro" it is at 7, which puts the
        // type at 8 and the source at 9.
        std::size_t sep = 6;
        while (sep < f.size() && f[sep] != "-")
            ++sep;
        // Six fixed fields, the "-" and three fields after it make at least ten.
        if (f.size() < 10 || sep + 2 >= f.size())
            continue;
        if (f[2].find(':') == std::string_view::npos)
            continue;
        SMountEntry e;
        e.root = Unescape(f[3]);
        e.mountPoint = TrimTrailingSlash(Unescape(f[4]));
        e.fsType = Unescape(f[sep + 1]);
        e.source = Unescape(f[sep + 2]);
        if (e.mountPoint.empty() || e.mountPoint.front() != '/' || e.fsType.empty())
            continue;
        table.push_back(std::move(e));
    }
    return table;
}

std::vector<SMountEntry> ReadMountTable(const std::string& path)
{
    std::ifstream in(path.empty() ? std::string("/proc/self/mountinfo") : path, std::ios::binary);
    if (!in)
        return {};
    std::ostringstream text;
    text << in.rdbuf();
    return ParseMountInfo(text.str());
}

// The result points into table, so the table must outlive it.
const SMountEntry* FindMountFor(const std::vector<SMountEntry>& table, const std::string& path)
{
    const SMountEntry* best = nullptr;
    std::size_t bestLen = 0;
    const std::string p = TrimTrailingSlash(path);
    for (const auto& e : table) {
        const std::string& m = e.mountPoint;
        // The character after the mount point must be a slash, or "/media/cd" would also claim
        // "/media/cd2".
        const bool holds = m == "/" || p == m || (p.size() > m.size() && p.compare(0, m.size(), m) == 0 && p[m.size()] == '/');
        if (!holds)
            continue;
        const std::size_t len = m == "/" ? 1 : m.size() + 1;
        // With >= an equally long match further down the table wins, which is the mount on top.
        if (len >= bestLen) {
            best = &e;
            bestLen = len;
        }
    }
    return best;
}

} // namespace qbdrv
