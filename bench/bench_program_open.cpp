// The open of a large catalogue as the user waits for it in the program: the whole program in
// this process (its window libraries installed as main() installs them, offscreen, its own
// settings folder), started with the catalogue's file on its command line, until its main
// window is up with the catalogue shown: the default layout's catalogue tree with the disc
// collection's folders, the list beside it, all drawn. Catalogues of 100,000 and 1,000,000
// items, wide and deep (bench/support/BenchTreeCatalogue.h), against the start without a
// catalogue (the start page). The goal: the window shows a 1,000,000-item catalogue within
// one second. Ending the program is not timed.
//
// Counters: the tree's nodes when the window is up, whether the catalogue was modified by
// the open (it must not be), the resident memory then (VmRSS) and the process's peak
// (VmHWM), in MB. The start as a process (BM_ProgramProcessStarts) adds what happens before
// main(): the dynamic loader mapping and relocating every library the program links. The catalogues are made by a child process of this program (the items of
// the test support would clash with the program's own objects in this one) and kept in the
// temporary folder.

#include "bench/support/BenchSupport.h"
#include "bench/support/BenchTreeCatalogue.h"
#include "bench/support/BenchWidgetMain.h"

#include "app/models/CVQAppModelCatalogImpl.h"
#include "app/models/VQAppModels.h"
#include "app/program/ProgramWindows.h"
#include "app/program/tests/ProgramHome.h"
#include "app/shell/application/CVQApp.h"
#include "app/shell/application/VQAppEnvironment.h"
#include "app/shell/engine/CVQUIEngine.h"
#include "app/shell/frame/CMainFrame.h"
#include "app/shell/viewcmds/VQAppViewHelpers.h"
#include "app/shell/views/VQAppViewFactories.h"
#include "catalog/catalog/CVQCatalog.h"
#include "platform/ui/taskdialog/CTaskDialog.h"
#include "platform/win/StrConv.h"
#include "testsupport/app/StopApp.h"
#include "uifw/views/CAppViewManager.h"
#include "uifw/widgets/tree/CGenTreeCtrlMFCImpl.h"
#include "views/nav/views/CAppViewCatTreeImpl.h"

#include <QApplication>
#include <QMessageBox>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr const char* kMakeCatalogueArg = "--make-tree-catalogue";
constexpr const char* kStartOnceArg = "--start-program-once";

// The catalogue of the shape and size, made by a child process of this program when it is
// not kept yet.
fs::path TreeCatalogue(qbbench::ETreeShape shape, std::size_t items)
{
    const fs::path cached = qbbench::CachedTreeCataloguePath(shape, items);
    if (fs::exists(cached))
        return cached;
    const std::string self = fs::read_symlink("/proc/self/exe").string();
    const std::string shapeArg = std::to_string(static_cast<int>(shape));
    const std::string itemsArg = std::to_string(items);
    std::vector<char*> argv = {const_cast<char*>(self.c_str()), const_cast<char*>(kMakeCatalogueArg),
                               const_cast<char*>(shapeArg.c_str()), const_cast<char*>(itemsArg.c_str()), nullptr};
    pid_t child = 0;
    int status = 0;
    if (::posix_spawn(&child, self.c_str(), nullptr, nullptr, argv.data(), environ) != 0 ||
        ::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0 ||
        !fs::exists(cached))
        return {};
    return cached;
}

// The program's environment over the run's folders (nothing started on the desktop), with
// the window libraries installed as main() installs them.
SAppEnvironment ProgramEnv(const SProgramHome& home)
{
    SAppEnvironment env = MakeProgramEnvironment(home.dir.WPath("bin/quillbrook"));
    env.dataFolder = qbwin::Utf8ToWide(fs::absolute(QB_DATA_DIR).string());
    env.pluginFolder = home.dir.WPath("plugins");
    env.settingsPlaces = home.Places();
    env.launcher = [](const std::vector<std::string>&) { return true; };
    env.linkLauncher = env.launcher;
    InstallProgramWindows(env);
    return env;
}

// arg 0: items (0: no catalogue, the start page); arg 1: shape (0 wide, 1 deep).
void BM_ProgramStartsOnCatalogue(benchmark::State& state)
{
    const std::size_t items = state.range(0) == 0 ? 0 : qbbench::Scaled(static_cast<std::size_t>(state.range(0)));
    // Not the first start, no tip, no update check, the last catalogue not opened again.
    SProgramHome home;
    if (home.WriteStartSettings(false) != S_OK) {
        state.SkipWithError("the program's settings were not written");
        return;
    }
    std::vector<std::wstring> args = {L"/nosplash"};
    if (items != 0) {
        const fs::path cached = TreeCatalogue(static_cast<qbbench::ETreeShape>(state.range(1)), items);
        if (cached.empty()) {
            state.SkipWithError("the catalogue was not made");
            return;
        }
        const fs::path file = home.dir.Path() / "large.vqdb";
        fs::copy_file(cached, file);
        args.push_back(file.wstring());
    }
    // A save question at the end (the open changed the catalogue, counted below) is answered No.
    QBUI::CTaskDialog::SetAutoAnswerHook([](QMessageBox& box) { QBUI::ClickTaskDialogButton(box, 7); });
    double nodes = 0, modified = 0, rss = 0;
    for (auto _ : state) {
        auto app = std::make_unique<CVQApp>(ProgramEnv(home));
        if (!app->InitInstance(args) || app->GetMainFrame() == nullptr) {
            state.SkipWithError("the program did not start");
            StopApp(app);
            break;
        }
        QApplication::processEvents();
        state.PauseTiming();
        if (items != 0) {
            const auto tree = std::dynamic_pointer_cast<QBUI::CAppViewCatTreeImpl>(
                QBUI::FindAppViewByKind(*app->GetUIEngine()->GetViewManager(), QBUI::kAppViewCatTree));
            const auto catalog = FindAppModel<CVQAppModelCatalogImpl>()->GetCatalog();
            if (!tree || !catalog) {
                state.SkipWithError("the catalogue is not shown");
                StopApp(app);
                break;
            }
            nodes = static_cast<double>(tree->GetTree()->GetNodeCount());
            modified = catalog->IsModified() ? 1 : 0;
        }
        rss = qbbench::StatusMB("VmRSS");
        StopApp(app);
        state.ResumeTiming();
    }
    QBUI::CTaskDialog::SetAutoAnswerHook({});
    state.counters["tree_nodes"] = nodes;
    state.counters["modified"] = modified;
    state.counters["rss_mb"] = rss;
    state.counters["hwm_mb"] = qbbench::StatusMB("VmHWM");
}
BENCHMARK(BM_ProgramStartsOnCatalogue)
    ->ArgNames({"items", "deep"})
    ->Args({0, 0})
    ->Args({100000, 0})
    ->Args({100000, 1})
    ->Args({1000000, 0})
    ->Args({1000000, 1})
    ->Iterations(qbbench::Smoke() ? 1 : 3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The shared libraries mapped into this process.
std::size_t LoadedLibraries()
{
    std::ifstream maps("/proc/self/maps");
    std::set<std::string> files;
    for (std::string line; std::getline(maps, line);) {
        const std::size_t path = line.find('/');
        if (path != std::string::npos && line.find(".so", path) != std::string::npos)
            files.insert(line.substr(path));
    }
    return files.size();
}

// The start as a process: a child of this program (which links what the program links) starts
// the program on its start page once and ends it; the child's whole life is timed, from before
// the dynamic loader to its exit. Counter: the shared libraries the child had loaded when its
// window was up.
void BM_ProgramProcessStarts(benchmark::State& state)
{
    const ScopedTempDir dir;
    const std::string self = fs::read_symlink("/proc/self/exe").string();
    const std::string countFile = (dir.Path() / "libraries").string();
    std::vector<char*> argv = {const_cast<char*>(self.c_str()), const_cast<char*>(kStartOnceArg),
                               const_cast<char*>(countFile.c_str()), nullptr};
    for (auto _ : state) {
        pid_t child = 0;
        int status = 0;
        if (::posix_spawn(&child, self.c_str(), nullptr, nullptr, argv.data(), environ) != 0 ||
            ::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the program did not start and end");
            return;
        }
    }
    double libraries = 0;
    std::ifstream(countFile) >> libraries;
    state.counters["libraries"] = libraries;
}
BENCHMARK(BM_ProgramProcessStarts)
    ->Iterations(qbbench::Smoke() ? 1 : 5)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The child of BM_ProgramProcessStarts: writes the count of loaded libraries to countFile.
int StartProgramOnce(int argc, char** argv, const char* countFile)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qt(argc, argv);
    SProgramHome home;
    if (home.WriteStartSettings(false) != S_OK)
        return 2;
    auto app = std::make_unique<CVQApp>(ProgramEnv(home));
    const bool started = app->InitInstance({L"/nosplash"}) && app->GetMainFrame() != nullptr;
    QApplication::processEvents();
    std::ofstream(countFile) << LoadedLibraries();
    StopApp(app);
    return started ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], kStartOnceArg) == 0)
        return StartProgramOnce(argc, argv, argv[2]);
    // The child that makes a catalogue (see TreeCatalogue).
    if (argc == 4 && std::strcmp(argv[1], kMakeCatalogueArg) == 0) {
        qbbench::CachedTreeCatalogue(static_cast<qbbench::ETreeShape>(std::atoi(argv[2])),
                                     static_cast<std::size_t>(std::strtoull(argv[3], nullptr, 10)));
        return 0;
    }
    return qbbench::RunWidgetBenchmarks(argc, argv);
}
