#pragma once
// Registration of one document type with the desktop: a shared-mime-info type
// (glob "*.<ext>") and a hidden .desktop entry that opens such files with this executable,
// both under $XDG_DATA_HOME; then the MIME and desktop databases are brought up to date.
//
// The ProgID (program name + extension + "." + version text) names the .desktop file, so
// each program version has its own entry, as it had its own class key. The type's icon is
// the themed icon "<program>-<icon index>" (lower case), which the installation provides.

#include "core/desktop/VQLaunch.h"
#include "platform/win/WinTypes.h"

#include <string>

class CFileTypeReg {
public:
    // exePath empty: the running executable.
    CFileTypeReg(std::wstring programName, WORD versionWord, std::wstring exePath = std::wstring(),
                 VQLauncher launcher = LaunchDetached);

    // extension with or without its leading dot ("qbc" or ".qbc"). False when the extension
    // cannot name a type or a file cannot be written; files written before stay.
    bool Register(const std::wstring& extension, const std::wstring& description, int iconIndex);

    const std::wstring& GetVersionText() const { return m_versionText; }
    std::wstring GetProgID(const std::wstring& extension) const;
    // "application/x-<program>-<extension>", lower case.
    std::string GetMimeType(const std::wstring& extension) const;

private:
    std::wstring m_programName;
    std::wstring m_versionText;
    std::wstring m_exePath;
    VQLauncher m_launcher;
};
