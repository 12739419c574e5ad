// Replays inputs through a fuzz target without libFuzzer, so that the sanitizer build runs
// every seed and every input that once crashed as an ordinary test.
//
//   <target>_replay [--seeds FOLDER] [FILE | FOLDER]...
//
// --seeds writes the target's seed corpus into FOLDER first and replays it too. A folder
// is replayed file by file in name order; a missing folder is skipped (a target may have no
// committed inputs yet). The name of each input is printed before it runs, so that a crash
// names its input.

#include "fuzz/support/FuzzSupport.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace fs = std::filesystem;

namespace {

int Replay(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "cannot read %s\n", file.c_str());
        return 1;
    }
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::printf("%s (%zu bytes)\n", file.c_str(), bytes.size());
    std::fflush(stdout);
    // A copy of its own, as libFuzzer hands it: reading past the end is caught.
    std::vector<std::uint8_t> data(bytes.begin(), bytes.end());
    std::uint8_t* p = data.empty() ? nullptr : data.data();
    LLVMFuzzerTestOneInput(p, data.size());
    return 0;
}

int ReplayPath(const fs::path& path, std::size_t& count)
{
    std::error_code ec;
    if (fs::is_directory(path, ec)) {
        std::vector<fs::path> files;
        for (const auto& entry : fs::directory_iterator(path))
            if (entry.is_regular_file())
                files.push_back(entry.path());
        std::sort(files.begin(), files.end());
        int failures = 0;
        for (const fs::path& f : files) {
            failures += Replay(f);
            ++count;
        }
        return failures;
    }
    if (!fs::exists(path, ec))
        return 0;
    ++count;
    return Replay(path);
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<fs::path> inputs;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--seeds") == 0 && i + 1 < argc) {
            const fs::path folder = argv[++i];
            std::error_code ec;
            fs::remove_all(folder, ec);
            qbfuzz::CSeedSink sink(folder);
            QbFuzzWriteSeeds(sink);
            if (sink.Count() == 0) {
                std::fprintf(stderr, "the target wrote no seeds\n");
                return 1;
            }
            inputs.push_back(folder);
        } else {
            inputs.emplace_back(argv[i]);
        }
    }
    std::size_t count = 0;
    int failures = 0;
    for (const fs::path& p : inputs)
        failures += ReplayPath(p, count);
    std::printf("%zu inputs replayed\n", count);
    return failures == 0 ? 0 : 1;
}
