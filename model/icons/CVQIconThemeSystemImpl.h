#pragma once
// The freedesktop icon theme and shared-mime-info of this machine, read from the icon and
// mime folders below $XDG_DATA_HOME and $XDG_DATA_DIRS:
// - icons: the theme's folders, the themes it inherits (index.theme "Inherits") and
//   "hicolor", plus the "pixmaps" folders; every .png, .svg and .xpm file names an icon.
//   Read once, on first use.
// - file types: "mime/globs2" (weight:type:*.ext) for the type of an extension, then its
//   icon names: "mime/icons", the type with "/" turned into "-", "mime/generic-icons",
//   and the media's "-x-generic".
// Files that are missing or malformed give fewer names, never an error.

#include "model/icons/CVQIconThemeI.h"

#include <mutex>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class CVQIconThemeSystemImpl : public CVQIconThemeI {
public:
    // The theme most desktops of Debian use when none is given.
    static constexpr const wchar_t* kDefaultTheme = L"Adwaita";

    explicit CVQIconThemeSystemImpl(std::wstring themeName = kDefaultTheme);

    bool HasIcon(const std::wstring& name) const override;
    std::vector<std::wstring> GetFileTypeIcons(const std::wstring& fileName) const override;

private:
    void Load() const;
    void LoadIcons(const std::vector<std::string>& dataDirs) const;
    void LoadMime(const std::vector<std::string>& dataDirs) const;

    std::wstring m_themeName;
    mutable std::once_flag m_loaded;
    mutable std::unordered_set<std::wstring> m_icons;
    // Extension (lower case, without the dot) to mime type, highest weight kept.
    mutable std::unordered_map<std::wstring, std::pair<int, std::wstring>> m_extTypes;
    mutable std::unordered_map<std::wstring, std::wstring> m_typeIcons;
    mutable std::unordered_map<std::wstring, std::wstring> m_genericIcons;
};
