#pragma once
// The skin descriptors that the skins page lists: "*.qbskin" text files in the program's
// "styles" data folder (or any folder the user picks). A descriptor is UTF-8 text:
//
//   Name=Office 2007
//   [File.NormalBlue]
//   ColorSchemes=NormalColor
//   Sizes=NormalSize
//   ...
//
// The first line gives the display name (a file without it is not a skin); the rest is the
// skin's theme list in ini form, which names one colour scheme per "[File.<name>]" section
// (the scheme's ini file name is "<name>.ini"). Descriptors are data: nothing in them is
// loaded or run.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace QBUI {

inline constexpr const wchar_t* kSkinFileExtension = L".qbskin";
inline constexpr const wchar_t* kStylesFolderName = L"styles";
// A larger descriptor is not a skin of ours and is passed over unread.
inline constexpr std::size_t kMaxSkinFileSize = 1024 * 1024;
// The display name is cut to this many characters.
inline constexpr std::size_t kMaxSkinNameLength = 255;

struct SSkinColorScheme {
    std::wstring iniFileName;
    std::wstring scheme;
    std::wstring sizes;
    bool operator==(const SSkinColorScheme&) const = default;
};

struct SSkinRecord {
    std::wstring path;
    std::wstring displayName;
    std::vector<SSkinColorScheme> schemes;
};

// The program's "styles" folder (beside "rcdll"), whether it exists or not.
std::wstring GetStylesFolder();

// The colour schemes named by a theme list: at most one per "[File...]" section, each once
// both its "ColorSchemes" and its "Sizes" line were seen.
std::vector<SSkinColorScheme> ParseSkinThemesIni(std::wstring_view text);
// A descriptor's bytes (path is left as it is). False when the first line is no "Name="
// line with a name, or the theme list names no scheme.
bool ParseSkinDescriptor(std::string_view bytes, SSkinRecord& record);
// False for a file that cannot be read, is larger than kMaxSkinFileSize or is no skin.
bool ReadSkinFile(const std::wstring& path, SSkinRecord& record);

// Adds a record for each skin descriptor in the folder (names ending in ".qbskin" without
// regard to case), in name order; with recurse also those of its sub-folders (folder links
// are not followed). A folder that cannot be listed adds nothing.
void CollectSkins(std::vector<SSkinRecord>& list, const std::wstring& folder, bool recurse);
// The folder's own descriptors, without sub-folders.
void CollectFolderSkins(std::vector<SSkinRecord>& list, const std::wstring& folder);

} // namespace QBUI
