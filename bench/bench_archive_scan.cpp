// A zip of many members in many folders read with the archive drivers, against the same
// tree unpacked on disk read with the file-system drivers, in one run. The archive is
// opened once and every member reaches it through its folder's context: an archive opened
// again per member would make the zip many times slower than the disk. The counter
// "ratio" is the zip's time over the disk's (at most 2 expected).
//
// Both walks go breadth-first as a scan does, making one item per element and running its
// drivers; the catalogue's transaction is left out (the scanner brings it).
#include "scan/accessors/ScanAccessors.h"
#include "scan/drivers/CISPD7ZElemImpl.h"
#include "scan/drivers/CISPD7ZFldImpl.h"
#include "scan/drivers/CISPD7ZImpl.h"
#include "scan/drivers/CVQISPDFSDirImpl.h"
#include "scan/drivers/CVQISPDFSFileImpl.h"
#include "scan/queue/CScanCntxContainerStorageHolderImpl.h"
#include "scan/queue/CScanTaskQueue.h"
#include "scan/queue/SScanParams.h"
#include "scan/queue/ScanQueueHelpers.h"
#include "support/BenchSupport.h"
#include "testsupport/ScopedTempDir.h"
#include "testsupport/model/CISTreeTestBuilder.h"
#include "testsupport/model/CVolumeServiceTestDouble.h"
#include "testsupport/scan/ArchiveTestFiles.h"
#include "testsupport/scan/CScanTaskTestDouble.h"

#include "model/access/CAccessorFactory.h"
#include "model/attrinfo/AttrInfoRegistration.h"
#include "model/origins/CVQInfOriginFSImpl.h"
#include "model/origins/CVQInfOriginFactory.h"

#include "core/resources/VQResources.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <deque>
#include <filesystem>

namespace {

using namespace VQScan;

struct SPending {
    CVQISImplExPtr item;
    CScanCntxPtr context;
    bool folder;
    std::filesystem::path diskPath; // the unpacked tree's walk only
};

class CWalk {
public:
    CWalk()
    {
        SetVolumeService(m_volumes);
        m_volumes->SetDrive({m_drive.WPath(), L"BENCH", 1});
        m_disc = m_tree.Add(0, L"", VQAcc::kAccFS);
        m_tree.SetOrigin(m_disc, CVQInfOriginFSImpl(1, 3, m_drive.WPath() + L"/", L"BENCH"));
    }

    // members files in folders folders, as a zip and unpacked.
    void Make(std::size_t members, std::size_t folders)
    {
        std::vector<qbtest::SArchiveMember> list;
        const std::string content(512, 'q');
        for (std::size_t i = 0; i < members; ++i) {
            const std::string path = "f" + std::to_string(i % folders) + "/m" + std::to_string(i) + ".txt";
            list.push_back({path, content});
            m_drive.Write("tree/" + path, content);
        }
        m_drive.Write("a.zip", qbtest::BuildArchive(qbtest::EArchiveFormat::Zip, list));
    }

    std::size_t WalkZip()
    {
        const CVQISImplExPtr zip = m_tree.Add(m_disc->GetID(), L"a.zip");
        NestedElementArray nested;
        VQVerify(m_archive->ScanChildrenInfo(Element(zip, nullptr), m_params, nested) == S_OK);
        std::deque<SPending> pending;
        Queue(zip, nested, pending, {});
        std::size_t items = 0;
        while (!pending.empty()) {
            const SPending next = pending.front();
            pending.pop_front();
            ++items;
            const SScanQueueElement element = Element(next.item, next.context);
            if (next.folder) {
                VQVerify(m_folder->Scan(element, m_params) == S_OK);
                NestedElementArray children;
                VQVerify(m_folder->ScanChildrenInfo(element, m_params, children) == S_OK);
                Queue(next.item, children, pending, {});
            } else {
                VQVerify(SUCCEEDED(AttachISPD(*next.item, m_element)));
                VQVerify(m_element->Scan(element, m_params) == S_OK);
            }
        }
        return items;
    }

    std::size_t WalkDisk()
    {
        std::deque<SPending> pending{{m_tree.Add(m_disc->GetID(), L"tree"), nullptr, true, m_drive.Path() / "tree"}};
        std::size_t items = 0;
        while (!pending.empty()) {
            const SPending next = pending.front();
            pending.pop_front();
            ++items;
            const SScanQueueElement element = Element(next.item, next.context);
            if (next.folder) {
                VQVerify(SUCCEEDED(AttachISPD(*next.item, m_dir)));
                VQVerify(m_dir->Scan(element, m_params) == S_OK);
                NestedElementArray children;
                VQVerify(m_dir->ScanChildrenInfo(element, m_params, children) == S_OK);
                Queue(next.item, children, pending, next.diskPath);
            } else {
                VQVerify(SUCCEEDED(AttachISPD(*next.item, m_file)));
                VQVerify(m_file->Scan(element, m_params) == S_OK);
            }
        }
        return items - 1; // the tree's own folder, as the zip's own item, is not a member
    }

private:
    // Before any driver is made: the drivers take their attributes from the registry.
    static bool RegisterOnce()
    {
        static const bool once = [] {
            RegisterISAttributes();
            RegisterInfOriginFactories();
            VQAcc::RegisterScanAccessors();
            SetRCDllFolder(QB_DATA_DIR L"/rcdll");
            return true;
        }();
        return once;
    }

    SScanQueueElement Element(const CVQISPtr& item, const CScanCntxPtr& context)
    {
        auto task = std::make_shared<CScanTaskTestDouble>(item);
        SetTaskIds(*task, m_queue, 0);
        auto holder = std::make_shared<CScanCntxHolder>();
        if (context)
            holder->contexts.push_back(context);
        return SScanQueueElement{task, holder, &m_queue};
    }
    // diskPath: the parent's folder in the unpacked tree; empty for members of the archive.
    void Queue(const CVQISPtr& parent, const NestedElementArray& nested, std::deque<SPending>& pending,
               const std::filesystem::path& diskPath)
    {
        for (const SNestedElementInfo& child : nested) {
            const CVQISImplExPtr item = m_tree.Add(parent->GetID(), child.name,
                                                   child.accessorCode.empty() ? nullptr : child.accessorCode.c_str());
            bool folder = false;
            std::filesystem::path childPath;
            if (diskPath.empty()) {
                const auto holder =
                    VQQueryInterface<CScanCntxContainerStorageHolderImpl>(child.context, IID_CScanCntxContainerStorageHolder);
                std::shared_ptr<CVQStorageI> storage;
                holder->Get(nullptr, &storage);
                SElementInfoEx info;
                VQVerify(storage->GetElementInfo(child.name, 0, &info));
                folder = info.kind == VQSTG_ELEM_STORAGE;
            } else {
                childPath = diskPath / qbwin::WideToUtf8(child.name);
                folder = std::filesystem::is_directory(childPath);
            }
            pending.push_back({item, child.context, folder, childPath});
        }
    }

    bool m_registered = RegisterOnce();
    ScopedTempDir m_drive;
    std::shared_ptr<CVolumeServiceTestDouble> m_volumes = std::make_shared<CVolumeServiceTestDouble>();
    CISTreeTestBuilder m_tree;
    CVQISImplExPtr m_disc;
    CScanTaskQueue m_queue;
    SScanParams m_params;
    std::shared_ptr<CISPD7ZImpl> m_archive = std::make_shared<CISPD7ZImpl>();
    std::shared_ptr<CISPD7ZFldImpl> m_folder = std::make_shared<CISPD7ZFldImpl>();
    std::shared_ptr<CISPD7ZElemImpl> m_element = std::make_shared<CISPD7ZElemImpl>();
    std::shared_ptr<CVQISPDFSDirImpl> m_dir = std::make_shared<CVQISPDFSDirImpl>();
    std::shared_ptr<CVQISPDFSFileImpl> m_file = std::make_shared<CVQISPDFSFileImpl>();
};

void BM_ZipAgainstUnpackedTree(benchmark::State& state)
{
    const std::size_t members = qbbench::Scaled(static_cast<std::size_t>(state.range(0)));
    const std::size_t folders = std::max<std::size_t>(1, members / 20);
    CWalk walk;
    walk.Make(members, folders);
    double zipSeconds = 0, diskSeconds = 0;
    std::size_t items = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        items = walk.WalkZip();
        const auto t1 = std::chrono::steady_clock::now();
        VQVerify(walk.WalkDisk() == items);
        const auto t2 = std::chrono::steady_clock::now();
        zipSeconds += std::chrono::duration<double>(t1 - t0).count();
        diskSeconds += std::chrono::duration<double>(t2 - t1).count();
    }
    state.counters["items"] = static_cast<double>(items);
    state.counters["zip_s"] = benchmark::Counter(zipSeconds, benchmark::Counter::kAvgIterations);
    state.counters["disk_s"] = benchmark::Counter(diskSeconds, benchmark::Counter::kAvgIterations);
    state.counters["ratio"] = diskSeconds > 0 ? zipSeconds / diskSeconds : 0;
}

} // namespace

BENCHMARK(BM_ZipAgainstUnpackedTree)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);

BENCHMARK_MAIN();
