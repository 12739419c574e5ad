#pragma once
// The settings file "settings.ini": the record's groups as sub-sections of the section
// "Settings" (CVQAppSettings::Exchange over the program's INI text).
//
// A program installed in a folder its user may write keeps the file beside the executable;
// otherwise it lives in the per-user settings folder ($XDG_CONFIG_HOME/quillbrook). Loading
// reads first the file a save writes, then the other one: beside the executable first when a
// file can be created there, so that a file left beside a read-only program (an installer's,
// or one saved while the folder was writable) never hides what was saved since.

#include "services/settings/CVQAppSettings.h"

#include "platform/win/WinTypes.h"

#include <functional>
#include <string>

// The folders the settings file may live in.
struct SAppSettingsPlaces {
    std::wstring programFolder; // the executable's folder; empty: none
    std::wstring userFolder;    // the per-user settings folder, created when a save needs it
    // Whether a file can be created in the folder; CanCreateFileIn when empty.
    std::function<bool(const std::wstring& folder)> canCreateFileIn;
};

// The executable's folder and $XDG_CONFIG_HOME/quillbrook.
SAppSettingsPlaces GetAppSettingsPlaces();

// Creates a probe file ("temp*.config") in the folder and removes it again: true when that
// worked.
bool CanCreateFileIn(const std::wstring& folder);

inline constexpr wchar_t kAppSettingsFileName[] = L"settings.ini";
inline constexpr wchar_t kAppSettingsSection[] = L"Settings";

// Fills the record from the settings file; every key the file lacks, and every key when no
// file can be read, takes its default. S_OK when a file was read; otherwise the failure of
// the last file tried (0x80070002 when there is none) and the record holds the defaults.
HRESULT LoadAppSettings(CVQAppSettings& settings, const SAppSettingsPlaces& places = GetAppSettingsPlaces());

// Writes every group of the record into the settings file, replacing it in one step. S_OK, or
// the failure (nothing is written when the per-user folder cannot be made).
HRESULT SaveAppSettings(const CVQAppSettings& settings, const SAppSettingsPlaces& places = GetAppSettingsPlaces());
