#include "core/files/CVQTempFile.h"

#include "core/files/VQPathHelpers.h"
#include "platform/win/StrConv.h"

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>

CVQTempFile::~CVQTempFile()
{
    DeleteOwned();
}

void CVQTempFile::DeleteOwned()
{
    if (!m_owned || m_path.empty())
        return;
    const std::string native = qbwin::WideToUtf8(m_path);
    // A read-only file goes too (the folder decides on Linux); failures are ignored.
    ::unlink(native.c_str());
}

bool CVQTempFile::Create(const std::wstring& folder, const std::wstring& nameTemplate, const std::wstring& extension)
{
    // The new file first: when none can be made the old one stays whole and owned, so
    // its path is never left naming a deleted file that another process may reuse.
    std::wstring path;
    if (FAILED(MakeTempPath(folder, nameTemplate, extension, path, ETempPathKind::File)))
        return false;
    DeleteOwned();
    m_path = path;
    m_owned = true;
    return true;
}

int OpenUnnamedTempFile(const char* namePrefix)
{
    std::error_code ec;
    const std::string dir = std::filesystem::temp_directory_path(ec).string();
    int fd = ::open(dir.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd >= 0)
        return fd;
    std::string pattern = dir + "/" + namePrefix + "XXXXXX";
    fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd >= 0)
        ::unlink(pattern.c_str());
    return fd;
}
