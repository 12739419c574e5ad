#pragma once
// Requests that only the test build of the extractor ("quillbrook-extractor-test") answers:
// decoders gone wrong, and probes of what the process may do. The product's extractor knows
// none of them and answers them as unknown requests.

#include <cstdint>

namespace VQExtractor {

enum class ETestRequest : std::uint8_t {
    kAbort = 0xF1,    // the process aborts
    kLoop = 0xF2,     // the process spins without end
    kAllocate = 0xF3, // the process allocates and touches memory without end
    kGarbage = 0xF4,  // the process writes bytes that are no reply, to its channel and stdout
    kRefusals = 0xF5, // option: a folder (text). Reply: errno of each probe, 0 where it succeeded:
                      // an internet socket, a local socket, a file created in the folder, the
                      // handed file opened for writing, a folder made in the folder, /bin/true run,
                      // a ring of kernel work set up, the program's process opened, a signal
                      // sent to the program
    kLargeReply = 0xF6, // a done reply holding 5 MiB of bytes (more than a thumbnail's reply may)
    kCpuChecks = 0xF7,  // option: a count (integer). The process raises SIGXCPU that many times, as
                        // its soft CPU limit does at each check of the request's CPU time. Reply:
                        // the soft CPU limit in seconds afterwards
    kLibraryMissing = 0xF8, // the work fails as a reader whose library cannot be loaded
                            // (kMissingLibrary), in that reader's words
    kOutOfMemory = 0xF9,    // the work throws std::bad_alloc, as a reader does whose allocation
                            // fails at the extractor's memory limit
};

// The library that the request above cannot load.
inline constexpr char kMissingLibrary[] = "libqb-extractor-test-missing.so.3";

// A file whose bytes begin with this marker, then the byte of one of the requests above,
// makes the test build act out that request whatever it was asked to do with the file.
inline constexpr char kPoisonMarker[] = "QB-POISONED-FILE:";

} // namespace VQExtractor
