// What the progress windows cost a long run, each against its counterpart without windows
// in the same run: 100,000 files (1,000 folders of 100) scanned into a new catalogue through
// the scan progress window the commands make, against the headless progress scanning the
// same tree on a worker; and 10,000 catalogued files (100 folders of 100) copied back to disk
// through the copy progress window, against the copy progress without windows. The windows
// run offscreen. The goal: each window within 1.05 times its counterpart. Making, saving and
// closing the catalogue, and making, settling and removing each copy's fresh target folder,
// are not timed.
//
// Sizes shrink a thousandfold under QB_BENCH_SMOKE.
#include "support/BenchScan.h"
#include "support/BenchSupport.h"
#include "support/BenchWidgetMain.h"

#include "dialogs/copy/CVQDlgCopyProgress.h"
#include "dialogs/scan/progress/CVQDlgScanProgress.h"

#include "services/commands/copy/CCmdCopyISFileImpl.h"
#include "services/commands/copy/CVQDlgCopyProgressNoUIImpl.h"
#include "services/commands/scan/CScanProgressHeadlessImpl.h"
#include "services/commands/scan/CScanRun.h"
#include "testsupport/ScopedTempDir.h"
#include "testsupport/services/CopyTestDoubles.h"

#include "core/uicontext/CVQUICntxBaseImpl.h"

#include <QEvent>
#include <QProgressBar>

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// The drive with both trees; removed with everything in it when the process ends.
struct SDrive {
    ScopedTempDir temp;
    fs::path dir;
    fs::path scanned; // the tree to scan
    fs::path copied;  // the catalogued tree to copy back
    std::size_t scannedFiles = 0;
    std::size_t copiedFiles = 0;
};

std::size_t MakeTree(const fs::path& root, std::size_t files, std::size_t perFolder, const std::string& content)
{
    std::size_t made = 0;
    for (std::size_t folder = 0; made < files; ++folder) {
        fs::path at = root / "d";
        at += std::to_string(folder); // "d" + to_string draws a false -Wrestrict from g++ 12
        fs::create_directories(at);
        for (std::size_t i = 0; i < perFolder && made < files; ++i, ++made)
            std::ofstream(at / ("file" + std::to_string(i) + ".txt")) << content;
    }
    return made;
}

// The drive; each tree is made when a benchmark first needs it.
SDrive& Drive()
{
    static SDrive drive;
    static const bool made = [] {
        drive.dir = drive.temp.Path();
        drive.scanned = drive.dir / "scanned";
        drive.copied = drive.dir / "copied";
        qbbench::StartScanning(drive.dir);
        return true;
    }();
    (void)made;
    return drive;
}

const fs::path& ScannedTree()
{
    static const bool made = [] {
        Drive().scannedFiles = MakeTree(Drive().scanned, qbbench::Scaled(100000), 100, "scanned file");
        return true;
    }();
    (void)made;
    return Drive().scanned;
}

const fs::path& CopiedTree()
{
    static const bool made = [] {
        Drive().copiedFiles = MakeTree(Drive().copied, qbbench::Scaled(10000), 100, std::string(1024, 'c'));
        return true;
    }();
    (void)made;
    return Drive().copied;
}

// A new catalogue with its default profile, and the request to scan the tree into it.
struct SScanRun {
    std::shared_ptr<CVQCatalog> catalog;
    SScanRunRequest request;

    explicit SScanRun(const fs::path& catalogPath)
    {
        const qbbench::SNewScanCatalog made = qbbench::NewScanCatalog(catalogPath);
        catalog = made.catalog;
        request.status = std::make_shared<VQScan::CScanStat>();
        request.catalog = catalog;
        request.uiContext = std::make_shared<CVQUICntxBaseImpl>();
        request.scanner = std::make_shared<VQScan::CISScanner>();
        request.configurator = made.profile;
        request.parentId = made.rootId;
        request.paths = {qbwin::Utf8ToWide(ScannedTree().string())};
    }
    ~SScanRun()
    {
        if (catalog)
            catalog->Close();
    }
};

void ScanOnce(benchmark::State& state, bool throughWindow)
{
    state.PauseTiming();
    auto run = std::make_unique<SScanRun>(Drive().dir / "scan.vqdb");
    const auto sink = std::make_shared<CVQScanLogRTUI>();
    state.ResumeTiming();
    CScanRun scan(run->request);
    const SScanRunEnd end = throughWindow ? QBUI::CScanProgressDisplayDlgImpl().Show(scan, sink)
                                          : CScanProgressHeadlessImpl(true).Show(scan, sink);
    state.PauseTiming();
    VQVerify(end.Succeeded());
    ThrowIfFailed(run->catalog->Save());
    run.reset();
    state.ResumeTiming();
}

void BM_ScanHeadless(benchmark::State& state)
{
    for (auto _ : state)
        ScanOnce(state, false);
    state.counters["files"] = static_cast<double>(Drive().scannedFiles);
}

void BM_ScanThroughProgressWindow(benchmark::State& state)
{
    for (auto _ : state)
        ScanOnce(state, true);
    state.counters["files"] = static_cast<double>(Drive().scannedFiles);
}

// The copied tree catalogued once, open for the run, and its folder's item.
struct SCatalogued {
    ~SCatalogued()
    {
        if (catalog)
            catalog->Close();
    }
    std::shared_ptr<CVQCatalog> catalog;
    CVQISPtr folder;
};

std::unique_ptr<SCatalogued>& Catalogued()
{
    static std::unique_ptr<SCatalogued> catalogued;
    if (!catalogued) {
        const fs::path path = Drive().dir / "copy.vqdb";
        qbbench::ScanIntoNewCatalog(path, CopiedTree());
        catalogued = std::make_unique<SCatalogued>();
        ThrowIfFailed(CVQCatalog::Open(qbwin::Utf8ToWide(path.string()), catalogued->catalog));
        ULONGLONG rootId = 0;
        ThrowIfFailed(catalogued->catalog->GetISModule()->GetRootEntry(CVQCatalog::kRootKindDiscs, nullptr, &rootId));
        CVQISPtr root;
        ThrowIfFailed(catalogued->catalog->GetISModule()->GetIS(rootId, root));
        VQVerify(root->GetChildIDs().size() == 1);
        ThrowIfFailed(catalogued->catalog->GetISModule()->GetIS(root->GetChildIDs().front(), catalogued->folder));
    }
    return catalogued;
}

// Commits what the file system holds in memory (the files the last copy wrote, the folders
// removed since), so that no copy is slowed by writing back or journalling the last one's.
void SettleFileSystem(const fs::path& onIt)
{
    const int fd = ::open(onIt.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    VQVerify(fd >= 0);
    ::syncfs(fd);
    ::close(fd);
}

// Counts the repaints of the widgets it watches.
class CPaintCounter : public QObject {
public:
    std::int64_t paints = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return QObject::eventFilter(watched, event);
    }
};

// paints: what the window's two progress bars were repainted, added to.
void CopyOnce(benchmark::State& state, bool throughWindow, std::int64_t* paints = nullptr)
{
    state.PauseTiming();
    // A fresh folder for each copy, removed after it; the file system is settled before the
    // copy starts, so that none pays for writing back or journalling the last one's files and
    // their removal.
    static int copies = 0;
    const fs::path target = Drive().dir / ("out" + std::to_string(++copies));
    fs::create_directories(target);
    CVQISCol items;
    items.Add(Catalogued()->folder);
    copytest::CErrorSinkDouble sink; // a fresh target: any question is a fault
    const auto copy = std::make_shared<CCmdCopyISFileImpl>(items, qbwin::Utf8ToWide(target.string()), nullptr, &sink, 0);
    const auto ui = std::make_shared<CVQUICntxBaseImpl>();
    SettleFileSystem(Drive().dir);
    state.ResumeTiming();
    if (throughWindow) {
        CVQDlgCopyProgress dialog(copy, ui, 0);
        CPaintCounter counter;
        for (QProgressBar* bar : dialog.findChildren<QProgressBar*>())
            bar->installEventFilter(&counter);
        dialog.DoModal();
        VQVerify(dialog.GetExitCode() == 1);
        if (paints)
            *paints += counter.paints;
    } else {
        CVQDlgCopyProgressNoUIImpl dialog(copy, ui, 0);
        dialog.DoModal();
        VQVerify(dialog.GetResult());
    }
    state.PauseTiming();
    VQVerify(sink.asked.empty());
    fs::remove_all(target);
    state.ResumeTiming();
}

void BM_CopyWithoutWindow(benchmark::State& state)
{
    static copytest::CScopedNoUIFactory factory;
    Catalogued();
    for (auto _ : state)
        CopyOnce(state, false);
    state.counters["files"] = static_cast<double>(Drive().copiedFiles);
}

void BM_CopyThroughProgressWindow(benchmark::State& state)
{
    static copytest::CScopedNoUIFactory factory;
    Catalogued();
    std::int64_t paints = 0;
    for (auto _ : state)
        CopyOnce(state, true, &paints);
    state.counters["files"] = static_cast<double>(Drive().copiedFiles);
    // The bars redraw about 30 times a second each at most: 60 a second for the two.
    state.counters["bar_paints"] = benchmark::Counter(static_cast<double>(paints), benchmark::Counter::kIsRate);
}

// Each counterpart before and after its window, so that both see a warm tree.
BENCHMARK(BM_ScanHeadless)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(BM_ScanThroughProgressWindow)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(BM_ScanHeadless)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

// The copies alternate in short runs, so that both see the machine as it is at the time, each
// into a fresh folder on a settled file system (see CopyOnce). Their CPU time is the whole
// process's (the copy's worker and the window's thread), which a loaded machine disturbs less
// than the wall time.
void CopyRuns(benchmark::internal::Benchmark* copy)
{
    copy->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime()->Iterations(2);
}
BENCHMARK(BM_CopyWithoutWindow)->Apply(CopyRuns);
BENCHMARK(BM_CopyThroughProgressWindow)->Apply(CopyRuns);
BENCHMARK(BM_CopyWithoutWindow)->Apply(CopyRuns);
BENCHMARK(BM_CopyThroughProgressWindow)->Apply(CopyRuns);
BENCHMARK(BM_CopyWithoutWindow)->Apply(CopyRuns);
BENCHMARK(BM_CopyThroughProgressWindow)->Apply(CopyRuns);
BENCHMARK(BM_CopyWithoutWindow)->Apply(CopyRuns);

} // namespace

int main(int argc, char** argv)
{
    Drive(); // made before the scan log's folder is chosen below it
    // The scan window opens the scan log in the per-user data folder: the drive's here.
    setenv("XDG_DATA_HOME", (Drive().dir / "data").c_str(), 1);
    return qbbench::RunWidgetBenchmarks(argc, argv, {}, [] { Catalogued().reset(); });
}
