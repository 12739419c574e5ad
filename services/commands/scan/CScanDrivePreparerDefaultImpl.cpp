/*
 * Judges a scan root by what the file system says of it at this moment, and asks nobody.
 */
#include "services/commands/scan/CScanDrivePreparerI.h"

#include "platform/win/StrConv.h"

#include <sys/stat.h>
#include <unistd.h>

bool CScanDrivePreparerDefaultImpl::PrepareDrive(std::uintptr_t, const std::wstring& rootPath)
{
    const std::string path = qbwin::WideToUtf8(rootPath);
    struct stat info {};
    if (path.empty() || ::stat(path.c_str(), &info) != 0)
        return false;
    // A folder needs search permission as well as read: reading lists the names, searching reaches
    // the entries. Other roots need only be readable.
    if (S_ISDIR(info.st_mode))
        return ::access(path.c_str(), R_OK | X_OK) == 0;
    return ::access(path.c_str(), R_OK) == 0;
}
