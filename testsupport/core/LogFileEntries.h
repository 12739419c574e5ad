#pragma once
// The entries of an application log file that a test wrote: its non-empty lines, less the
// line the log writes when it is opened.

#include "testsupport/ScopedTempDir.h"

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace qbtest {

inline std::vector<std::string> ReadLogEntries(const std::filesystem::path& file)
{
    std::istringstream in(ScopedTempDir::Read(file));
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line.find("Starting") == std::string::npos)
            lines.push_back(line);
    return lines;
}

} // namespace qbtest
