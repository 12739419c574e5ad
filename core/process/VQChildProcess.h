#pragma once
// Work that may crash, hang or exhaust memory on bad input runs in a child process: the
// child's death or overrun costs the program nothing but the answer. RunInChildProcess forks
// (tests and tools whose other threads hold no lock the work needs); the program itself
// starts a helper program (RunHelperProgram).
//
// The child starts as a copy of the caller at the moment of the fork and only its calling
// thread lives on there: the work must not wait for another thread or a lock that one may
// hold, and should touch no file that the caller writes.

#include "core/process/AddressSpaceLimit.h"

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

struct SChildLimits {
    std::chrono::milliseconds timeout{30000};
    // Address space the child may take beyond what it inherits; 0: no limit. Not applied
    // under the address sanitizer, whose shadow memory needs the whole address space (its
    // allocator refuses absurd sizes itself).
    std::size_t extraAddressSpace = 0;
};

enum class EChildEnd {
    Exited,     // status holds the work's answer
    Signalled,  // status holds the signal
    TimedOut,   // killed at the time limit
    NotStarted, // fork failed: status holds errno
};

struct SChildResult {
    EChildEnd end = EChildEnd::NotStarted;
    int status = 0;

    bool Succeeded() const { return end == EChildEnd::Exited && status == 0; }
};

// Runs work in a child and waits for it within the limits. The child's answer is work's
// return value (0..255); an exception leaving work answers 125. The child ends through
// _exit: no handlers registered with atexit and no destructors of statics run there.
SChildResult RunInChildProcess(const std::function<int()>& work, const SChildLimits& limits);

// A helper program started as a process of its own (posix_spawn: nothing of the caller's
// threads, locks or memory reaches it), for work on untrusted input that the program must
// not do in its own process. The helper applies the limits it is given on its command line
// itself; this side kills it at the time limit.
struct SHelperRun {
    std::string program;
    std::vector<std::string> arguments; // after the program's name
    // Becomes the helper's standard input (-1: /dev/null); the caller keeps it.
    int input = -1;
    std::chrono::milliseconds timeout{30000};
};

// Runs the helper and waits for it within the time limit. What it writes to its standard
// output and error, up to the first 4 KiB, is answered in output (may be null). NotStarted
// with errno in status when it could not be started (ENOENT for an empty program).
SChildResult RunHelperProgram(const SHelperRun& run, std::string* output);

// A helper program of the program's: installed, <prefix>/lib/quillbrook/<name> beside
// <prefix>/bin/<program>; else <name> beside the running program (the build tree). The
// environment variable QB_HELPER_PROGRAMS may name the folder that holds them instead (the
// tests of a build tree, whose executables lie elsewhere). Empty when none is found.
std::string FindHelperProgram(const std::string& name);

// A file in memory (memfd) that a helper reads as its input, opened for reading and
// writing; -1 with errno set when none can be made. The caller closes it.
int MakeMemoryFile(const char* name);
