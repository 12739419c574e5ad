#pragma once
// The program's help: an HTML document shipped with the program, shown by a viewer the
// program gives (its help window), else by the desktop's browser through xdg-open. A
// context topic is the anchor named by its decimal id.

#include "core/desktop/VQLaunch.h"
#include "platform/win/WinTypes.h"

#include <functional>
#include <string>

class CHtmlHelpHlpr {
public:
    // Shows the page at a file:// URI (with "#<id>" for a topic); false when it cannot.
    using Viewer = std::function<bool(const std::string& uri)>;

    explicit CHtmlHelpHlpr(VQLauncher launcher = LaunchDetached);

    // Empty: the launcher's browser.
    void SetViewer(Viewer viewer) { m_viewer = std::move(viewer); }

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
    Viewer m_viewer;
};
