#pragma once
// The program's help: an HTML document of the language pack, shown by the desktop's
// browser through xdg-open. A context topic is the anchor named by its decimal id.

#include "core/desktop/VQLaunch.h"
#include "platform/win/WinTypes.h"

#include <string>

class CHtmlHelpHlpr {
public:
    explicit CHtmlHelpHlpr(VQLauncher launcher = LaunchDetached);

    // The owner window is accepted for the callers' sake: the browser has no owner.
    void Initialize(const std::wstring& helpFile, void* ownerWindow);
    // False before Initialize or when the browser cannot be started.
    bool DisplayContents();
    bool DisplayContext(DWORD contextId);

    // file:// URI of the help file (percent-encoded), with "#<id>" for a topic.
    static std::string MakeHelpUri(const std::wstring& helpFile, const DWORD* contextId);

private:
    bool Show(const DWORD* contextId);

    std::wstring m_helpFile;
    VQLauncher m_launcher;
};
