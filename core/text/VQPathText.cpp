/*
 * Takes paths apart, joins them and edits them as text. PathRootLength decides where the root
 * ends, and LastComponentStart builds on it so that a cut does not reach into the root; splitting,
 * extension and parent handling rest on these two. The same separator has to be passed for a path
 * throughout, since it also selects the root rules. PathStripToRootStr stands apart: it accepts
 * '/' paths only and takes the root from the caller's mount table.
 */
#include "core/text/VQPathText.h"

#include "core/text/VQStrHelpers.h"
#include "platform/drives/MountTable.h"
#include "platform/win/StrConv.h"

#include <cwctype>
#include <filesystem>

std::wstring GetPathSeparator(int kind)
{
    switch (kind) {
    case 0: return L"/";
    case 1: return L"\\";
    case 2: return L"//";
    case 3: return L"\\\\";
    default: return std::wstring();
    }
}

// An empty text also gets the separator in mode 0. A separator of two characters is appended
// without a look at the end, and mode 1 leaves it in place. The empty separator of an unknown kind
// changes nothing.
void EnsureTrailingSeparator(std::wstring& text, std::wstring_view separator, int mode)
{
    if (mode == 0) {
        if (text.empty() || separator.size() != 1 || text.back() != separator[0])
            text += separator;
    } else if (mode == 1) {
        if (!text.empty() && separator.size() == 1 && text.back() == separator[0])
            text.pop_back();
    }
}

void PathSetTrailingSeparator(std::wstring& text, int kind, int mode)
{
    EnsureTrailingSeparator(text, GetPathSeparator(kind), mode);
}

void PathSetLeadingSeparator(std::wstring& text, std::wstring_view separator, int mode)
{
    if (mode == 0) {
        if (text.empty() || separator.size() != 1 || text.front() != separator[0])
            text.insert(0, separator);
    } else if (mode == 1) {
        if (!text.empty() && separator.size() == 1 && text.front() == separator[0])
            text.erase(0, 1);
    }
}

void PathPrependSeparator(std::wstring& text, int kind, int mode)
{
    PathSetLeadingSeparator(text, GetPathSeparator(kind), mode);
}

std::size_t PathRootLength(std::wstring_view path, wchar_t sep)
{
    if (path.empty())
        return 0;
    // With any separator but the backslash the root is at most one character, so "//host" has a
    // root of length 1.
    if (sep != L'\\')
        return path[0] == sep ? 1 : 0;
    // "E:\a" gives 3 and the drive-relative "E:a" gives 2.
    if (path.size() >= 2 && path[1] == L':' && ((path[0] >= L'A' && path[0] <= L'Z') || (path[0] >= L'a' && path[0] <= L'z')))
        return path.size() >= 3 && path[2] == L'\\' ? 3 : 2;
    // This test has to come before the single leading backslash below, which would give 1. For
    // "\\srv\share\dir" the separators are found at 5 and 11, so the root length is 12; without a
    // complete server and share the whole path is the root.
    if (path.size() >= 2 && path[0] == L'\\' && path[1] == L'\\') {
        // "\\server\share\": the root ends after the share name's separator.
        std::size_t server = path.find(L'\\', 2);
        if (server == std::wstring_view::npos)
            return path.size();
        std::size_t share = path.find(L'\\', server + 1);
        return share == std::wstring_view::npos ? path.size() : share + 1;
    }
    return path[0] == L'\\' ? 1 : 0;
}

bool PathIsRoot(std::wstring_view path, wchar_t sep)
{
    const std::size_t root = PathRootLength(path, sep);
    if (root == 0)
        return false;
    if (root == path.size())
        return true;
    // One surplus separator after the root still counts as the root, as in "//" with '/'.
    return root + 1 == path.size() && path.back() == sep;
}

namespace {

std::size_t LastComponentStart(std::wstring_view path, wchar_t sep)
{
    const std::size_t root = PathRootLength(path, sep);
    const std::size_t pos = path.find_last_of(sep);
    // A separator inside the root does not start a component: in "/a" it is at 0, below the root
    // length 1, so the component starts at 1. A path that ends in a separator gives its full
    // length, an empty component.
    if (pos == std::wstring_view::npos || pos < root)
        return root;
    return pos + 1;
}


} // namespace

std::wstring_view WithoutTrailingSeparator(std::wstring_view path, wchar_t sep)
{
    if (!PathIsRoot(path, sep) && !path.empty() && path.back() == sep)
        path.remove_suffix(1);
    return path;
}

std::ptrdiff_t PathGetExtensionPos(std::wstring_view path, wchar_t sep)
{
    const std::size_t start = LastComponentStart(path, sep);
    std::ptrdiff_t dot = -1;
    // The last dot wins, but a blank after it cancels it: "a.b c" has no extension, while "a
    // b.txt" has its dot at 3. A leading dot counts too, so ".cfg" is all extension.
    for (std::size_t i = start; i < path.size(); ++i) {
        if (path[i] == L'.')
            dot = static_cast<std::ptrdiff_t>(i);
        else if (path[i] == L' ')
            dot = -1;
    }
    return dot;
}

// For "/home/u/a.tar.gz" the last component starts at 8 and the dot is at 13, which gives "/",
// "home/u", "a.tar" and ".gz". The parts are read through a view of path while outputs are
// written, so no output may be the same string as path.
void SplitPath(const std::wstring& path, std::wstring* root, std::wstring* folder, std::wstring* name,
               std::wstring* extension, wchar_t sep)
{
    const std::wstring_view work = WithoutTrailingSeparator(path, sep);
    const std::size_t rootLen = PathRootLength(work, sep);
    const bool isRoot = PathIsRoot(work, sep);

    if (root) {
        root->assign(work.substr(0, rootLen));
        // A root cut from "\\srv\share" or "E:" lacks its separator and gets it here.
        if (!root->empty() && root->back() != sep)
            *root += sep;
    }
    const std::size_t last = isRoot ? work.size() : LastComponentStart(work, sep);
    if (folder) {
        std::size_t end = last;
        if (end > rootLen && work[end - 1] == sep)
            --end;
        folder->assign(end > rootLen ? work.substr(rootLen, end - rootLen) : std::wstring_view());
    }
    std::wstring_view component = isRoot ? std::wstring_view() : work.substr(last);
    const std::ptrdiff_t dot = isRoot ? -1 : PathGetExtensionPos(work, sep);
    // The dot is an index into the whole path; taking off the component's start turns it into the
    // length of the name.
    const std::size_t nameLen = dot < 0 ? component.size() : static_cast<std::size_t>(dot) - last;
    if (name)
        name->assign(component.substr(0, nameLen));
    if (extension)
        extension->assign(component.substr(nameLen));
}

std::wstring MakePath(const std::wstring& reference, const std::wstring* root, const std::wstring* folder,
                      const std::wstring* name, const std::wstring* extension, wchar_t sep)
{
    std::wstring r, f, n, e;
    SplitPath(reference, &r, &f, &n, &e, sep);
    std::wstring result = (root ? *root : r) + (folder ? *folder : f);
    // Root and folder come without a separator after the folder, so it is put in before the name.
    // An empty result stays empty, which keeps a bare relative name relative. A replacement
    // extension must bring its own dot.
    if (!result.empty() && result.back() != sep)
        result += sep;
    result += name ? *name : n;
    result += extension ? *extension : e;
    return result;
}

std::wstring PathGetFileName(std::wstring_view path, wchar_t sep)
{
    return std::wstring(path.substr(LastComponentStart(path, sep)));
}

std::wstring PathGetParent(std::wstring_view path, wchar_t sep)
{
    // Without this step "a/b/" would only lose its separator and give "a/b" instead of "a". A root
    // has no parent and comes back unchanged.
    std::wstring result(WithoutTrailingSeparator(path, sep));
    PathRemoveFileSpecStr(result, sep);
    return result;
}

bool PathRemoveExtensionStr(std::wstring& path, wchar_t sep)
{
    const std::ptrdiff_t dot = PathGetExtensionPos(path, sep);
    if (dot < 0)
        return false;
    path.erase(static_cast<std::size_t>(dot));
    return true;
}

bool PathRemoveFileSpecStr(std::wstring& path, wchar_t sep)
{
    if (path.empty() || PathIsRoot(path, sep))
        return false;
    const std::size_t rootLen = PathRootLength(path, sep);
    std::size_t start = LastComponentStart(path, sep);
    if (start == path.size() && path.back() == sep) {
        // "a/b/": the trailing separator is the file spec.
        path.pop_back();
        return true;
    }
    // The separator before the component goes too, unless it belongs to the root: "a/b" becomes
    // "a", but "/a" becomes "/".
    std::size_t cut = start;
    if (cut > rootLen && path[cut - 1] == sep)
        --cut;
    if (cut == path.size())
        return false;
    path.erase(cut);
    return true;
}

bool PathAddExtensionStr(std::wstring& path, std::wstring_view extension, wchar_t sep)
{
    if (extension.empty() || PathGetExtensionPos(path, sep) >= 0)
        return false;
    if (extension.front() != L'.')
        path += L'.';
    path += extension;
    return true;
}

bool PathAppendStr(std::wstring& path, std::wstring_view more, wchar_t sep)
{
    // Leading separators are dropped so that the added part cannot bring a second one. An empty
    // path gets none, so "" and "/b" give "b". The added part must not view the buffer of path,
    // which may be reallocated below.
    while (!more.empty() && more.front() == sep)
        more.remove_prefix(1);
    if (more.empty())
        return true;
    if (!path.empty() && path.back() != sep)
        path += sep;
    path += more;
    return true;
}

bool IsReservedDeviceName(std::wstring_view path)
{
    static const wchar_t* const kNames[] = {L"CON",  L"AUX",  L"COM1", L"COM2", L"COM3", L"COM4", L"COM5", L"COM6",
                                            L"COM7", L"COM8", L"COM9", L"LPT1", L"LPT2", L"LPT3", L"LPT4", L"LPT5",
                                            L"LPT6", L"LPT7", L"LPT8", L"LPT9", L"PRN",  L"NUL"};
    const std::size_t slash = path.find_last_of(L"/\\");
    std::wstring_view name = slash == std::wstring_view::npos ? path : path.substr(slash + 1);
    // Cutting at the first dot, not the last, makes "con.tar.gz" test as "con".
    const std::size_t dot = name.find(L'.');
    if (dot != std::wstring_view::npos)
        name = name.substr(0, dot);
    for (const wchar_t* reserved : kNames)
        if (EqualsNoCase(name, reserved))
            return true;
    return false;
}

bool IsValidObjectName(std::wstring_view name)
{
    if (name.empty() || name.find_first_of(L"\\/:?*\"<>|") != std::wstring_view::npos)
        return false;
    if (name.find_first_not_of(L' ') == std::wstring_view::npos)
        return false;
    return !IsReservedDeviceName(name);
}

bool PathStripToRootStr(std::wstring& path, const std::vector<qbdrv::SMountEntry>& mountTable)
{
    path.resize(std::wstring_view(path.c_str()).size());
    const bool network = path.size() > 2 && path[0] == L'/' && path[1] == L'/' && path[2] != L'/';
    if (network) {
        // "//host/share": the host and the first component after it.
        const std::size_t hostEnd = std::min(path.find(L'/', 2), path.size());
        // In "//host/share/x" the host ends at 6 and the share at 12. For "//host/" no share
        // follows, so the text is cut back to "//host".
        const std::size_t shareEnd = hostEnd < path.size() ? std::min(path.find(L'/', hostEnd + 1), path.size()) : hostEnd;
        path.resize(shareEnd > hostEnd + 1 ? shareEnd : hostEnd);
        return true;
    }
    if (path.empty() || path[0] != L'/') {
        path.clear();
        return false;
    }
    // Resolving ".." first keeps "/mnt/a/../b" from being looked up under "/mnt/a", which it
    // leaves.
    const std::string normal = std::filesystem::path(qbwin::WideToUtf8(path)).lexically_normal().string();
    const qbdrv::SMountEntry* mount = qbdrv::FindMountFor(mountTable, normal);
    path = mount ? qbwin::Utf8ToWide(mount->mountPoint) : L"/";
    if (path.back() != L'/')
        path += L'/';
    return true;
}

std::wstring FileNameFromTitle(std::wstring_view title)
{
    std::wstring name;
    for (const wchar_t c : title) {
        if (c == L'/' || c == L'\\' || c < 0x20 || c == 0x7F)
            continue;
        name += c;
    }
    // This test runs after the dropping, so a title such as "./." is caught as well once it has
    // become "..".
    if (name.find_first_not_of(L". ") == std::wstring::npos)
        name.clear();
    return name;
}
