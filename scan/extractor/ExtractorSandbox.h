#pragma once
// What an extractor process gives up before it reads its first request: resource limits
// and a system-call filter. Both last for the life of the process and cannot be lifted.

#include "scan/sandbox/ExtractorLimits.h"

namespace VQExtractor {

// Sets the address-space, core-dump, open-file and lifetime CPU limits of ExtractorLimits.h
// (a build with sanitizers adds to the address space what their shadow memory had mapped),
// and the CPU limit of each request: the soft CPU limit raises SIGXCPU every kCpuCheckSeconds,
// and its handler ends the process (by SIGXCPU) when the request at work is over its time
// (CExtractorCpuWatch). False when one of them cannot be set.
bool ApplyLimits();
// The next request begins: its CPU time is counted from here on. No system call.
void BeginRequest();
// Installs the filter, a list of what decoding needs: reading, memory, threads, time, limits,
// signals to itself, files opened for reading. No sockets, no files opened for writing or
// created, no file-system changes, no programs run, no other process reached, no kernel work
// rings (whose work no filter sees). A refused call fails with EACCES (ENOSYS for the calls
// that glibc replaces by one it can check). False when the filter cannot be loaded.
bool InstallFilter();

} // namespace VQExtractor
