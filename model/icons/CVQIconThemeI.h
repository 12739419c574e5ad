#pragma once
// The desktop's icon theme as the item model asks it: whether it has an icon of a
// freedesktop name, and the icon names of a file's type, most specific first. The system's
// serves unless a test installs a double (SetIconTheme).

#include <memory>
#include <string>
#include <vector>

class CVQIconThemeI {
public:
    virtual ~CVQIconThemeI() = default;
    virtual bool HasIcon(const std::wstring& name) const = 0;
    // The icon names of the type of a file of that name (from its extension), most specific
    // first; none for a type the system does not know.
    virtual std::vector<std::wstring> GetFileTypeIcons(const std::wstring& fileName) const = 0;
};

using CVQIconThemePtr = std::shared_ptr<CVQIconThemeI>;

// The installed theme; the system's (CVQIconThemeSystemImpl with its default theme) until
// one is installed.
CVQIconThemePtr GetIconTheme();
// Empty goes back to the system's.
void SetIconTheme(CVQIconThemePtr theme);
