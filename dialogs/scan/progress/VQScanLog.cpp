#include "dialogs/scan/progress/VQScanLog.h"

#include "core/desktop/VQEnvironment.h"
#include "core/errors/VQError.h"
#include "core/errors/VQSingleton.h"
#include "core/log/CRKLog.h"
#include "core/resources/VQResources.h"
#include "platform/win/StrConv.h"

#include <atomic>
#include <filesystem>
#include <system_error>

namespace QBUI {

namespace {

constexpr UINT kAppFolderName = 101;
constexpr const wchar_t* kScanLogName = L"scanner.log";

// Where the scan log goes now: the per-user data folder, else the temporary folder.
std::wstring ScanLogFolder()
{
    std::wstring folder;
    bool found = false;
    try {
        found = GetUserAppDataFolder(LoadStringFromCommonRC(kAppFolderName), L"", folder);
    } catch (const CVQError&) {
        found = false; // no resources: no folder name
    }
    if (!found) {
        std::error_code error;
        folder = qbwin::Utf8ToWide(std::filesystem::temp_directory_path(error).string());
    }
    if (folder.empty() || folder.back() != L'/')
        folder += L'/';
    return folder;
}

// The path of the open log, null while none is open.
std::atomic<const std::wstring*> g_openPath{nullptr};

// Made once by the singleton holder, closed at exit like the application log.
struct SScanLog {
    SScanLog() : folder(ScanLogFolder()), path(folder + kScanLogName)
    {
        log.Open(kScanLogName, folder);
        g_openPath.store(&path, std::memory_order_release);
    }
    ~SScanLog() { g_openPath.store(nullptr, std::memory_order_release); }
    std::wstring folder;
    std::wstring path;
    CRKLog log;
};

} // namespace

CRKLog& OpenScanLog()
{
    return CVQSingletonHolder<SScanLog>::Instance().log;
}

std::wstring GetScanLogPath()
{
    if (const std::wstring* open = g_openPath.load(std::memory_order_acquire))
        return *open;
    return ScanLogFolder() + kScanLogName;
}

} // namespace QBUI
