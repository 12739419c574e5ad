#include "dialogs/scan/progress/VQScanLog.h"

#include "core/desktop/VQEnvironment.h"
#include "core/errors/VQError.h"
#include "core/errors/VQSingleton.h"
#include "core/log/CRKLog.h"
#include "core/resources/VQResources.h"
#include "platform/win/StrConv.h"

#include <filesystem>
#include <system_error>

namespace QBUI {

namespace {

constexpr UINT kAppFolderName = 101;
constexpr const wchar_t* kScanLogName = L"scanner.log";

// Made once by the singleton holder, closed at exit like the application log.
struct SScanLog {
    SScanLog()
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
        path = folder + kScanLogName;
        log.Open(kScanLogName, folder);
    }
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
    return CVQSingletonHolder<SScanLog>::Instance().path;
}

} // namespace QBUI
