#pragma once
// Work that may crash, hang or exhaust memory on bad input runs in a child process made by
// fork: the child's death or overrun costs the program nothing but the answer.
//
// The child starts as a copy of the caller at the moment of the fork and only its calling
// thread lives on there: the work must not wait for another thread or a lock that one may
// hold, and should touch no file that the caller writes.

#include <chrono>
#include <cstddef>
#include <functional>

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
