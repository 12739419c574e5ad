#pragma once
// The catalogue document record: the current catalogue path, the filter and default
// extension of the open and save dialogs, and the folder they start in (the settings value
// "LastOpenDBPath", else the program's catalogue folder when it is set and there, else the
// documents folder).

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

    // "LastOpenDBPath"; else the default folder when it exists; else the user's documents
    // folder; else the home folder.
    std::wstring GetBrowseStartFolder() const;
    void SetInitialFolder(const std::wstring& folder);
    // Where catalogues go until the user has chosen a folder ("My Quillbrook Catalogs").
    void SetDefaultFolder(const std::wstring& folder) { m_defaultFolder = folder; }

    // The open dialog; on a choice its folder becomes the initial folder.
    bool BrowseOpen(std::wstring& path);
    // The save dialog (confirming an overwrite) when alwaysAsk is set or there is no
    // current path; otherwise the current path, with no dialog. title: the dialog's title
    // (the command's name); empty: the toolkit's.
    bool BrowseSave(bool alwaysAsk, std::wstring& path, const std::wstring& title = {});

private:
    bool Browse(bool save, std::wstring& path, const std::wstring& title = {});

    std::wstring m_path;
    CFileDlgFilter m_filter;
    std::wstring m_defaultExt;
    std::wstring m_defaultFolder;
    CVQSettingsFilePtr m_settings;
};
