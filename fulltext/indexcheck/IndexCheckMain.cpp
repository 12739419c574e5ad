// The index-check helper: reads the files of one search index from its standard input (the
// bundle of IndexReadThrough.h) and reads the index through, in a process of its own that
// may crash, run out of memory or be killed without harm to the program. The program starts
// it for an index that no checksum of this installation vouches for, and trusts the index
// only when this ends with 0.
//
//   quillbrook-indexcheck [--cpu-seconds N] [--extra-address-space BYTES] < bundle
//
// Exit status: 0 the index reads through and agrees with itself; 1 it does not, or the index
// library refused it (what was wrong on standard output); 2 the input is no bundle; 3 memory
// ran out; 4 anything else went wrong. It writes no file.

#include "core/process/AddressSpaceLimit.h"
#include "fulltext/store/internal/IndexReadThrough.h"

#include <CLucene/store/RAMDirectory.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::size_t kMaxInput = std::size_t{4} << 30;
// The memory a read-through may take beyond what it holds when it starts: this much, and
// so many bytes for each byte of the index files (never more than the caller allows).
constexpr std::size_t kBaseAddressSpace = std::size_t{512} << 20;
constexpr std::size_t kAddressSpacePerInputByte = 4;

[[noreturn]] void Answer(int status, const std::string& text)
{
    if (!text.empty()) {
        const std::string line = text + "\n";
        if (::write(STDOUT_FILENO, line.data(), line.size()) < 0) {
        }
    }
    // No handlers, no destructors of statics, no leak report: the answer is the status.
    _exit(status);
}

void Limit(int resource, rlim_t value)
{
    rlimit limit{value, value};
    ::setrlimit(resource, &limit);
}

// The whole standard input: mapped when it is a file (the program hands a file in memory),
// else read.
const unsigned char* ReadInput(std::size_t& size, std::vector<unsigned char>& read)
{
    struct stat info {};
    if (::fstat(STDIN_FILENO, &info) == 0 && S_ISREG(info.st_mode)) {
        if (static_cast<std::size_t>(info.st_size) > kMaxInput)
            Answer(2, "the index files handed over are too large");
        size = static_cast<std::size_t>(info.st_size);
        if (size == 0)
            return nullptr;
        void* mapped = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, STDIN_FILENO, 0);
        if (mapped == MAP_FAILED)
            Answer(2, "the index files handed over cannot be read");
        return static_cast<const unsigned char*>(mapped);
    }
    unsigned char block[65536];
    for (;;) {
        const ssize_t got = ::read(STDIN_FILENO, block, sizeof block);
        if (got < 0)
            Answer(2, "the index files handed over cannot be read");
        if (got == 0)
            break;
        if (read.size() + static_cast<std::size_t>(got) > kMaxInput)
            Answer(2, "the index files handed over are too large");
        read.insert(read.end(), block, block + got);
    }
    size = read.size();
    return read.data();
}

} // namespace

int main(int argc, char** argv)
{
    long long cpuSeconds = 120;
    long long extraAddressSpace = 4ll << 30;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--cpu-seconds") == 0)
            cpuSeconds = std::atoll(argv[i + 1]);
        else if (std::strcmp(argv[i], "--extra-address-space") == 0)
            extraAddressSpace = std::atoll(argv[i + 1]);
    }
    Limit(RLIMIT_CORE, 0);
    // It writes no file: a write to one fails (its answer goes to a pipe).
    std::signal(SIGXFSZ, SIG_IGN);
    Limit(RLIMIT_FSIZE, 0);
    if (cpuSeconds > 0)
        Limit(RLIMIT_CPU, static_cast<rlim_t>(cpuSeconds));
    try {
        std::size_t size = 0;
        std::vector<unsigned char> read;
        const unsigned char* input = ReadInput(size, read);
        if (extraAddressSpace > 0) {
            // Reading an index through needs memory in proportion to its files (a copy of
            // them, a byte per document and field, the terms index); a few bytes that ask
            // for gigabytes are damaged, not large.
            const std::size_t inProportion = kBaseAddressSpace + kAddressSpacePerInputByte * size;
            const std::size_t extra = std::min(static_cast<std::size_t>(extraAddressSpace), inProportion);
            if (const std::size_t limit = AddressSpaceLimitBeyondNow(extra))
                Limit(RLIMIT_AS, static_cast<rlim_t>(limit));
        }
        lucene::store::RAMDirectory* directory = _CLNEW lucene::store::RAMDirectory();
        std::string why;
        if (!RKIdx::ReadIndexBundle(input, size, *directory, why))
            Answer(2, why);
        why = RKIdx::ReadIndexThrough(directory);
        Answer(why.empty() ? 0 : 1, why);
    } catch (CLuceneError& error) {
        Answer(1, std::string("the index library refused it: ") + error.what());
    } catch (const std::bad_alloc&) {
        Answer(3, "memory ran out");
    } catch (const std::length_error&) {
        Answer(3, "memory ran out");
    } catch (const std::exception& error) {
        Answer(4, error.what());
    } catch (...) {
        Answer(4, "the check failed");
    }
}
