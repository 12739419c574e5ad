/*
 * Chooses the folder of the settings file and runs the record's exchange over its text. Loading
 * and saving both ask SavesBesideProgram, so they agree on which folder comes first. Only loading
 * falls back to the other one.
 */
#include "services/settings/VQAppSettingsFile.h"

#include "core/files/VQPathHelpers.h"
#include "core/settings/CVQIniFile.h"
#include "core/settings/CVQPropExchangeIni.h"
#include "core/settings/CVQSettingsStore.h"
#include "platform/win/StrConv.h"

#include <unistd.h>

#include <vector>

namespace {

std::wstring SettingsFileIn(const std::wstring& folder)
{
    std::wstring path = folder;
    PathAppendStr(path, kAppSettingsFileName);
    return path;
}

// Whether saves go beside the executable.
bool SavesBesideProgram(const SAppSettingsPlaces& places)
{
    if (places.programFolder.empty())
        return false;
    return places.canCreateFileIn ? places.canCreateFileIn(places.programFolder) : CanCreateFileIn(places.programFolder);
}

} // namespace

SAppSettingsPlaces GetAppSettingsPlaces()
{
    SAppSettingsPlaces places;
    places.programFolder = GetModuleFolder();
    // The folder of the user's settings store.
    places.userFolder = qbwin::Utf8ToWide(CVQSettingsStore::UserStorePath().parent_path().string());
    return places;
}

// A real attempt also notices a read-only mount, which permission bits alone would not show.
bool CanCreateFileIn(const std::wstring& folder)
{
    std::wstring probe;
    if (FAILED(MakeTempPath(folder, L"temp", L".config", probe)))
        return false;
    ::unlink(qbwin::WideToUtf8(probe).c_str());
    return true;
}

HRESULT LoadAppSettings(CVQAppSettings& settings, const SAppSettingsPlaces& places)
{
    std::vector<std::wstring> folders;
    if (SavesBesideProgram(places))
        folders = {places.programFolder, places.userFolder};
    else
        folders = {places.userFolder, places.programFolder};

    CVQIniFile ini;
    // Remains the result when both folders are empty and the loop tries no file.
    HRESULT hr = HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
    for (const std::wstring& folder : folders) {
        if (folder.empty())
            continue;
        hr = ini.Load(SettingsFileIn(folder));
        // The first file that loads is used alone. The two are not merged, so a key it lacks takes
        // its default even if the other file has it.
        if (SUCCEEDED(hr))
            break;
    }
    // Nothing read: an empty text gives every value its default.
    CVQPropExchangeIni px(ini, kAppSettingsSection, true);
    settings.Exchange(CVQAppSettings::kGroupAll, px);
    return hr;
}

HRESULT SaveAppSettings(const CVQAppSettings& settings, const SAppSettingsPlaces& places)
{
    std::wstring folder = places.programFolder;
    if (!SavesBesideProgram(places)) {
        folder = places.userFolder;
        const HRESULT hr = folder.empty() ? HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND) : CreateFolderTree(folder);
        // A folder that is already there is the usual case after the first save, not a failure.
        if (FAILED(hr) && hr != HRESULT_FROM_WIN32(ERROR_ALREADY_EXISTS))
            return hr;
    }
    // Starts from empty text, not from the file on disk, so keys that Exchange does not know are
    // not carried over.
    CVQIniFile ini;
    CVQPropExchangeIni px(ini, kAppSettingsSection, false);
    CVQAppSettings copy = settings; // the exchange works both ways; storing changes nothing
    copy.Exchange(CVQAppSettings::kGroupAll, px);
    return ini.Save(SettingsFileIn(folder));
}
