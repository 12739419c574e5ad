// Whether this system can play videos, asked before any player is made: with GStreamer's
// plugins missing, the toolkit's player crashes the program when it is made. Each case runs
// this test program again in a child whose GStreamer sees only the plugins of the case (a
// folder of links to the installed ones), as the check is made once per process.

#include "views/nav/previews/CMediaPlayerI.h"

#include "testsupport/ScopedTempDir.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

extern char** environ;

using namespace QBUI;

namespace {

namespace fs = std::filesystem;

constexpr const char* kChildVariable = "QB_MEDIA_CHECK_CHILD";
constexpr int kAvailable = 10;
constexpr int kUnavailable = 11;

// Where the system's GStreamer plugins are; empty when none is found.
fs::path SystemPluginFolder()
{
    for (const char* folder : {"/usr/lib/x86_64-linux-gnu/gstreamer-1.0", "/usr/lib/aarch64-linux-gnu/gstreamer-1.0",
                               "/usr/lib64/gstreamer-1.0", "/usr/lib/gstreamer-1.0"}) {
        if (fs::exists(fs::path(folder) / "libgstcoreelements.so"))
            return folder;
    }
    return {};
}

// Runs the child test with GStreamer's plugins taken from folder; its exit code.
int RunChild(const fs::path& folder, const fs::path& registry)
{
    std::vector<std::string> variables = {
        std::string(kChildVariable) + "=1",
        "GST_PLUGIN_SYSTEM_PATH_1_0=" + folder.string(),
        "GST_PLUGIN_PATH_1_0=" + folder.string(),
        "GST_REGISTRY_1_0=" + registry.string(),
        "GST_REGISTRY_FORK=no",
    };
    for (char** each = environ; *each; ++each) {
        const std::string variable = *each;
        if (variable.rfind("GST_", 0) != 0 && variable.rfind(kChildVariable, 0) != 0)
            variables.push_back(variable);
    }
    std::vector<char*> env;
    for (std::string& variable : variables)
        env.push_back(variable.data());
    env.push_back(nullptr);
    std::string self = fs::read_symlink("/proc/self/exe").string();
    std::string filter = "--gtest_filter=MediaPlaybackCheckChild.*";
    char* argv[] = {self.data(), filter.data(), nullptr};
    pid_t child = 0;
    if (::posix_spawn(&child, self.c_str(), nullptr, nullptr, argv, env.data()) != 0)
        return -1;
    int status = 0;
    if (::waitpid(child, &status, 0) != child)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

} // namespace

// The child's side: answers through its exit code, before anything else runs at exit.
TEST(MediaPlaybackCheckChild, Answers)
{
    if (!std::getenv(kChildVariable))
        GTEST_SKIP() << "run by MediaPlaybackCheck.NoPlayerIsMadeWithoutTheBackendsParts in a child";
    const bool available = MediaPlaybackAvailable();
    QWidget parent;
    const bool made = MakeMediaPlayer(&parent) != nullptr;
    ::_exit(available == made ? (available ? kAvailable : kUnavailable) : 1);
}

TEST(MediaPlaybackCheck, NoPlayerIsMadeWithoutTheBackendsParts)
{
    const fs::path system = SystemPluginFolder();
    if (system.empty())
        GTEST_SKIP() << "GStreamer is not installed";
    struct Case {
        const char* what;
        std::vector<const char*> plugins; // empty: all the system's
        bool available;
    } const cases[] = {
        {"GStreamer's core only", {"libgstcoreelements.so"}, false},
        // Decoders and demuxers, so formats are named, but none of the converters the player
        // is built from.
        {"the FFmpeg decoders alone", {"libgstcoreelements.so", "libgstlibav.so"}, false},
        {"every installed plugin", {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScopedTempDir dir;
        fs::path folder = system;
        if (!c.plugins.empty()) {
            folder = dir.Path() / "plugins";
            fs::create_directory(folder);
            bool all = true;
            for (const char* plugin : c.plugins) {
                all = all && fs::exists(system / plugin);
                if (all)
                    fs::create_symlink(system / plugin, folder / plugin);
            }
            if (!all) {
                std::cout << "[ SKIPPED  ] " << c.what << ": a plugin of the case is not installed\n";
                continue;
            }
        } else if (!fs::exists(system / "libgstvideoconvertscale.so") && !fs::exists(system / "libgstvideoconvert.so")) {
            std::cout << "[ SKIPPED  ] " << c.what << ": the base plugins are not installed\n";
            continue;
        }
        EXPECT_EQ(RunChild(folder, dir.Path() / "registry.bin"), c.available ? kAvailable : kUnavailable);
    }
}
