#pragma once
// The catalogue document record: the current catalogue path, the filter and default
// extension of the open and save dialogs, and the folder they start in (the settings value
// "LastOpenDBPath", else the documents folder).

#include "core/settings/CVQSettingsFileI.h"
#include "uifw/widgets/wndhelpers/CFileDlgFilter.h"

#include <string>

class CCatalogDocInfo {
public:
    // pattern: e.g. "*.vqdb"; the default extension is what follows its last ".".
    CCatalogDocInfo(const CFileDlgFilter& filter, const std::wstring& pattern, CVQSettingsFilePtr settings);

    const std::wstring& GetPath() const { return m_path; }
    void SetPath(const std::wstring& path) { m_path = path; }
    const std::wstring& GetDefaultExtension() const { return m_defaultExt; }

    // "LastOpenDBPath"; else the user's documents folder; else the home folder.
    std::wstring GetBrowseStartFolder() const;
    void SetInitialFolder(const std::wstring& folder);

    // The open dialog; on a choice its folder becomes the initial folder.
    bool BrowseOpen(std::wstring& path);
    // The save dialog (confirming an overwrite) when alwaysAsk is set or there is no
    // current path; otherwise the current path, with no dialog.
    bool BrowseSave(bool alwaysAsk, std::wstring& path);

private:
    bool Browse(bool save, std::wstring& path);

    std::wstring m_path;
    CFileDlgFilter m_filter;
    std::wstring m_defaultExt;
    CVQSettingsFilePtr m_settings;
};
