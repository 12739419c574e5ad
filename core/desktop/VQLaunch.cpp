/*
 * Starts helper programs from an argument vector, and opens a folder in the file manager by
 * reducing the given path to an existing folder and passing it to the same launcher.
 */
#include "core/desktop/VQLaunch.h"

#include "core/files/VQPathHelpers.h"
#include "platform/win/StrConv.h"

#include <spawn.h>
#include <sys/wait.h>

#include <thread>

extern char** environ;

bool LaunchDetached(const std::vector<std::string>& argv)
{
    if (argv.empty() || argv[0].empty())
        return false;
    std::vector<std::string> args = argv; // posix_spawn wants writable strings
    std::vector<char*> cargv;
    cargv.reserve(args.size() + 1);
    for (auto& a : args)
        cargv.push_back(a.data());
    cargv.push_back(nullptr);

    pid_t pid = 0;
    if (::posix_spawnp(&pid, cargv[0], nullptr, nullptr, cargv.data(), environ) != 0)
        return false;
    // Without waitpid the ended child would remain a zombie. The lambda holds its own copy of pid
    // because this function may return first.
    std::thread([pid] {
        int status = 0;
        ::waitpid(pid, &status, 0);
    }).detach();
    return true;
}

bool ExploreFolder(const std::wstring& path)
{
    bool isFile = false;
    if (!PathExistsEx(path, &isFile))
        return false;
    const std::wstring folder = isFile ? PathGetParent(path) : path;
    // The parent is a newly computed path, so it is checked too; isFile now describes folder.
    if (!PathExistsEx(folder, &isFile) || isFile)
        return false;

    // The path is one argument of the opener: no shell ever parses it.
    std::string arg = qbwin::WideToUtf8(folder);
    if (!arg.empty() && arg[0] == '-')
        arg = "./" + arg; // never an option of the opener
    return LaunchDetached({"xdg-open", arg});
}
