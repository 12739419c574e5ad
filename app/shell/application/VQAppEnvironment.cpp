/*
 * Builds the surroundings the application object runs in from the executable's path, and finds the
 * first start's UI language from a locale name. Folders are probed on disk in a fixed order and
 * the first hit wins; a data folder that is not found stays empty. The executor, the modal runner,
 * the link launcher, the update service and the window installer are not set here, so their empty
 * defaults apply.
 */
#include "app/shell/application/VQAppEnvironment.h"

#include "core/files/VQPathHelpers.h"
#include "core/text/VQPathText.h"
#include "platform/win/StrConv.h"

#include <cstdlib>
#include <ctime>
#include <cwctype>

namespace {

std::wstring FolderOf(const std::wstring& path)
{
    const std::size_t slash = path.rfind(L'/');
    // "/opt/qb/app" gives "/opt/qb" and "/app" gives "/", since cutting at slash 0 would leave
    // nothing; a bare "app" gives the empty string.
    return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash == 0 ? 1 : slash);
}

bool IsFolder(const std::wstring& path)
{
    // Starts as true so that a path counts as a folder only when the look-up itself says it is no
    // file.
    bool isFile = true;
    return !path.empty() && PathExistsEx(path, &isFile) && !isFile;
}

std::wstring Joined(std::wstring folder, const std::wstring& relative)
{
    PathAppendStr(folder, relative);
    return folder;
}

std::wstring LocaleFromEnvironment()
{
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        // A variable that is set but empty counts as unset, so the next name is tried.
        if (value && *value)
            return qbwin::Utf8ToWide(value);
    }
    return {};
}

std::wstring LowerCase(std::wstring text)
{
    for (wchar_t& c : text)
        c = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
    return text;
}

} // namespace

SAppEnvironment MakeProgramEnvironment(const std::wstring& exePath)
{
    SAppEnvironment env;
    env.executablePath = exePath;
    env.executableFolder = FolderOf(exePath);
    const std::wstring& bin = env.executableFolder;
    if (IsFolder(Joined(bin, L"rcdll")))
        env.dataFolder = bin;
    else if (IsFolder(Joined(bin, L"../share/quillbrook/rcdll")))
        env.dataFolder = Joined(bin, L"../share/quillbrook");
    // Unlike the data folder, the fallback is not probed: the path is set even when no such folder
    // exists.
    env.pluginFolder = IsFolder(Joined(bin, L"plugins")) ? Joined(bin, L"plugins") : Joined(bin, L"../lib/quillbrook/plugins");
    env.settingsPlaces = GetAppSettingsPlaces();
    env.settingsPlaces.programFolder = bin;
    env.userLocale = LocaleFromEnvironment();
    env.clock = [] { return static_cast<std::int64_t>(std::time(nullptr)); };
    env.launcher = LaunchDetached;
    env.addresses = QBUI::GetBuildProductAddresses();
    return env;
}

DWORD FindLocaleLanguage(const std::wstring& locale, const std::vector<MLHlpr::SLangInfo>& languages)
{
    // "de_DE.UTF-8@euro" -> "de"
    const std::wstring code = LowerCase(locale.substr(0, locale.find_first_of(L"_.@")));
    // "C.UTF-8" is cut to "c": the C and POSIX locales name no language, so they answer 0 like an
    // empty locale.
    if (code.empty() || code == L"c" || code == L"posix")
        return 0;
    for (const MLHlpr::SLangInfo& language : languages) {
        const bool builtIn = language.resourceFile.empty();
        // An entry without a resource file is the built-in English and matches only "en", whatever
        // its own code says; "en_GB" therefore finds it.
        if (builtIn ? code == L"en" : LowerCase(language.langCode) == code)
            return language.langId;
    }
    return 0;
}
