// Reading every member of a solid 7z archive in listing order, as the checksum and
// full-text services do during a scan. Each member read must continue where the previous
// one stopped: the time per member stays flat as the archive grows. Members are stored
// folder by folder, as archivers write them.
#include "database/archives/C7ZStorageImpl.h"
#include "database/archives/CRKGetPasswordNoUIImpl.h"
#include "platform/win/StrConv.h"
#include "support/BenchSupport.h"

#include <benchmark/benchmark.h>

#include <archive.h>
#include <archive_entry.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// Writes the archive to the temporary folder under a name made from the member count, so a later
// call with the same count writes to the same path.
std::string MakeArchive(std::size_t members)
{
    const std::string path =
        (std::filesystem::temp_directory_path() / ("qbbench_members_" + std::to_string(members) + ".7z")).string();
    archive* a = archive_write_new();
    archive_write_set_format_7zip(a);
    archive_write_open_filename(a, path.c_str());
    std::string content(4096, 'x');
    for (std::size_t i = 0; i < members; ++i) {
        // Changes every 97th byte, 43 of the 4096, so that neighbouring members differ while the
        // data still compresses well.
        for (std::size_t k = 0; k < content.size(); k += 97)
            content[k] = static_cast<char>('a' + (i + k) % 26);
        archive_entry* e = archive_entry_new();
        // Spreads the members over 20 folders in unbroken runs: with 1000 members, 0 to 49 go to
        // folder0 and 50 starts folder1. Reading folder by folder then follows the order in the
        // archive.
        archive_entry_set_pathname(e, ("folder" + std::to_string(i * 20 / members) + "/file" + std::to_string(i)).c_str());
        archive_entry_set_filetype(e, AE_IFREG);
        archive_entry_set_perm(e, 0644);
        archive_entry_set_size(e, static_cast<la_int64_t>(content.size()));
        archive_write_header(a, e);
        archive_write_data(a, content.data(), content.size());
        archive_entry_free(e);
    }
    archive_write_close(a);
    archive_write_free(a);
    return path;
}

void BM_ReadAllMembersInOrder(benchmark::State& state)
{
    const std::size_t members = qbbench::Scaled(static_cast<std::size_t>(state.range(0)));
    const std::string path = MakeArchive(members);
    const auto passwords = std::make_shared<CRKGetPasswordNoUIImpl>();
    std::size_t read = 0;
    for (auto _ : state) {
        std::shared_ptr<CVQStorageI> root;
        // Opening lies inside the timed loop, so each iteration starts with a fresh storage and no
        // read position left from the last one.
        if (FAILED(C7ZStorageImpl::OpenRootStorage(qbwin::Utf8ToWide(path), passwords, root))) {
            state.SkipWithError("the archive does not open");
            break;
        }
        SElementInfoExList folders;
        root->GetElementsInfo(0, folders);
        for (const auto& folder : folders) {
            std::shared_ptr<CVQStorageI> sub;
            root->CreateStorage(folder.name, VQSTG_OPEN_EXISTING, sub);
            SElementInfoExList files;
            sub->GetElementsInfo(0, files);
            for (const auto& f : files) {
                std::shared_ptr<CVQFileI> file;
                // A member counts once it opens for reading; a failure raises no error and only
                // lowers the reported rate.
                if (SUCCEEDED(sub->CreateFile(f.name, VQSTG_ACCESS_READ, VQSTG_OPEN_EXISTING, file)))
                    ++read;
            }
        }
    }
    std::filesystem::remove(path);
    // The count covers all iterations, which gives members per second.
    state.SetItemsProcessed(static_cast<int64_t>(read));
}
// If reading continues from member to member, both sizes show about the same rate, and 4000
// members take about four times as long as 1000.
BENCHMARK(BM_ReadAllMembersInOrder)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
