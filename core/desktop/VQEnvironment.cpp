/*
 * Finds the user's and the shared data folders from environment variables, following the XDG
 * conventions, and checks the kernel version. The folder getters take a base from BaseFolder,
 * append the caller's names and pass the result to FolderReady before they hand it out. The
 * helpers that find a base work in UTF-8 and return an empty string when there is none, which the
 * getters report as false.
 */
#include "core/desktop/VQEnvironment.h"

#include "core/files/VQPathHelpers.h"
#include "platform/win/StrConv.h"

#include <sys/utsname.h>

#include <cstdlib>
#include <fstream>

namespace {

// An XDG variable counts only when it holds an absolute path.
std::string AbsoluteEnv(const char* name)
{
    const char* v = std::getenv(name);
    if (!v || v[0] != '/')
        return std::string();
    return v;
}

// A lone "/" keeps its slash and an empty path stays empty.
std::string StripTrailingSlashes(std::string path)
{
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

std::string ConfigHome()
{
    std::string dir = AbsoluteEnv("XDG_CONFIG_HOME");
    if (!dir.empty())
        return StripTrailingSlashes(dir);
    const std::string home = AbsoluteEnv("HOME");
    return home.empty() ? std::string() : StripTrailingSlashes(home) + "/.config";
}

// XDG_DOCUMENTS_DIR from user-dirs.dirs: a quoted "$HOME/..." or absolute path.
std::string DocumentsDir()
{
    const std::string home = StripTrailingSlashes(AbsoluteEnv("HOME"));
    const std::string config = ConfigHome();
    if (!config.empty()) {
        std::ifstream in(config + "/user-dirs.dirs");
        std::string line;
        const std::string key = "XDG_DOCUMENTS_DIR=";
        // Lines that don't fit are passed over and the first usable one wins. With HOME=/home/u,
        // the value "$HOME/Docs/" loses its quotes, becomes /home/u/Docs/ and is returned as
        // /home/u/Docs.
        while (std::getline(in, line)) {
            if (line.compare(0, key.size(), key) != 0)
                continue;
            std::string value = line.substr(key.size());
            if (value.size() < 2 || value.front() != '"' || value.back() != '"')
                continue;
            value = value.substr(1, value.size() - 2);
            // Without a home the value keeps its leading $, fails the test for an absolute path
            // below, and the line is skipped.
            if (value.compare(0, 5, "$HOME") == 0 && !home.empty())
                value = home + value.substr(5);
            if (!value.empty() && value[0] == '/')
                return StripTrailingSlashes(value);
        }
    }
    return home.empty() ? std::string() : home + "/Documents";
}

std::string CommonDataDir()
{
    const char* dirs = std::getenv("XDG_DATA_DIRS");
    std::string list = dirs && *dirs ? dirs : "/usr/local/share:/usr/share";
    std::size_t start = 0;
    while (start <= list.size()) {
        // For the last entry find gives npos, which min turns into the end of the list; start then
        // moves past it and the loop ends. "share::/opt/data/" yields a relative entry, an empty
        // one and then /opt/data, which is returned.
        const std::size_t end = std::min(list.find(':', start), list.size());
        const std::string dir = list.substr(start, end - start);
        if (!dir.empty() && dir[0] == '/')
            return StripTrailingSlashes(dir);
        start = end + 1;
    }
    return "/usr/local/share";
}

std::string BaseFolder(int folderId)
{
    switch (folderId) {
    case CSIDL_PERSONAL:
        return DocumentsDir();
    case CSIDL_APPDATA:
        return qbwin::WideToUtf8(GetXdgDataHome());
    case CSIDL_COMMON_APPDATA:
        return CommonDataDir();
    default:
        return std::string();
    }
}

bool FolderReady(const std::wstring& path)
{
    // A folder that is already there is as good as a new one.
    const HRESULT hr = CreateFolderTree(path);
    return hr == S_OK || hr == HRESULT_FROM_WIN32(ERROR_ALREADY_EXISTS);
}

} // namespace

bool IsSupportedOSVersion()
{
    struct utsname info {};
    if (::uname(&info) != 0)
        return false;
    char* end = nullptr;
    // strtol stops at the first character that isn't a digit, so "5.15.0" gives 5. Without leading
    // digits end stays at the start, which counts as unsupported.
    const long major = std::strtol(info.release, &end, 10);
    return end != info.release && major >= 3;
}

std::wstring GetXdgDataHome()
{
    std::string dir = AbsoluteEnv("XDG_DATA_HOME");
    if (dir.empty()) {
        const std::string home = AbsoluteEnv("HOME");
        if (home.empty())
            return std::wstring();
        dir = StripTrailingSlashes(home) + "/.local/share";
    }
    return qbwin::Utf8ToWide(StripTrailingSlashes(dir));
}

bool GetDocumentsFolder(const std::wstring& folderName, std::wstring& path)
{
    const std::string base = BaseFolder(CSIDL_PERSONAL);
    if (base.empty())
        return false;
    std::wstring result = qbwin::Utf8ToWide(base);
    // Only the root folder still ends in a slash here, since DocumentsDir strips the others.
    if (result.back() != L'/')
        result += L'/';
    result += folderName;
    if (!FolderReady(result))
        return false;
    path = std::move(result);
    return true;
}

bool GetSpecialFolder(const std::wstring& folderName, int folderId, const std::wstring& subFolder,
                      std::wstring& path)
{
    const std::string base = BaseFolder(folderId);
    if (base.empty())
        return false;
    std::wstring result = qbwin::Utf8ToWide(base);
    if (result.back() != L'/')
        result += L'/';
    result += folderName;
    // Added even without a subFolder: "App" alone ends in "App/", while "App" with "Logs" ends in
    // "App/Logs".
    result += L'/';
    if (!subFolder.empty())
        result += subFolder;
    if (!FolderReady(result))
        return false;
    // Assigned last, so path is unchanged on failure.
    path = std::move(result);
    return true;
}

bool GetCommonAppDataFolder(const std::wstring& folderName, const std::wstring& subFolder, std::wstring& path)
{
    return GetSpecialFolder(folderName, CSIDL_COMMON_APPDATA, subFolder, path);
}

bool GetUserAppDataFolder(const std::wstring& folderName, const std::wstring& subFolder, std::wstring& path)
{
    return GetSpecialFolder(folderName, CSIDL_APPDATA, subFolder, path);
}
