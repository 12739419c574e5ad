#pragma once
// The environment the application consults at start-up: the platform check and the
// per-user and shared data folders. The shell folders of the program are the XDG ones:
// documents from user-dirs.dirs ($HOME/Documents when not set), per-user application data
// $XDG_DATA_HOME (~/.local/share), shared application data the first folder of
// $XDG_DATA_DIRS (/usr/local/share).

#include <string>

// Shell folder ids that GetSpecialFolder knows.
inline constexpr int CSIDL_PERSONAL = 0x0005;
inline constexpr int CSIDL_APPDATA = 0x001A;
inline constexpr int CSIDL_COMMON_APPDATA = 0x0023;

// True on a kernel new enough for what the program uses (3.0 and later); false also when
// the version cannot be read.
bool IsSupportedOSVersion();

// The documents folder, '/', the name; created with its parents when missing.
bool GetDocumentsFolder(const std::wstring& folderName, std::wstring& path);

// The shell folder, '/', the name, '/' and the sub-folder name, created when missing;
// without a sub-folder name (empty) the path ends with the separator. False, with path
// untouched, for an unknown id or a folder that cannot be found or created.
bool GetSpecialFolder(const std::wstring& folderName, int folderId, const std::wstring& subFolder,
                      std::wstring& path);
bool GetCommonAppDataFolder(const std::wstring& folderName, const std::wstring& subFolder, std::wstring& path);
bool GetUserAppDataFolder(const std::wstring& folderName, const std::wstring& subFolder, std::wstring& path);

// $XDG_DATA_HOME when it is an absolute path, else $HOME/.local/share; empty when neither
// can be found. No trailing separator.
std::wstring GetXdgDataHome();
