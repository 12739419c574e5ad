#pragma once
// Archives for the archive tests and benchmarks, written with libarchive: zip, 7z or tar.gz,
// folders and files with or without a modification time, zip members encrypted with a
// password (ZipCrypto), and archives inside archives (a member's content is any bytes).
// Member names are UTF-8 whatever the process locale (zip marks them as such).

#include <ctime>
#include <optional>
#include <string>
#include <vector>

namespace qbtest {

struct SArchiveMember {
    std::string path; // '/' between components; written as it stands ("../x" included)
    std::string content;
    bool dir = false;
    std::optional<std::time_t> mtime = std::time_t{1262304000}; // 2010-01-01; none: no time
};

enum class EArchiveFormat { Zip, SevenZip, TarGz, TarXz, TarZstd };

// The archive's bytes; a non-empty password encrypts every zip member.
std::string BuildArchive(EArchiveFormat format, const std::vector<SArchiveMember>& members,
                         const std::string& password = std::string());

enum class ECompression { Gzip, Bzip2, Xz, Zstd };

// The bytes compressed as one stream (what a ".gz", ".bz2", ".xz" or ".zst" file holds);
// empty when this libarchive cannot write that compression.
std::string CompressStream(ECompression compression, const std::string& bytes);

} // namespace qbtest
