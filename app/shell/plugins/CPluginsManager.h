#pragma once
// The plug-ins named in the user's settings: every sub-key of "Plugins" names one plug-in
// by its GUID in brace form ("{6B29FC40-CA47-1067-B31D-00DD010662DA}"); the values and the
// sub-keys' contents are not read. Each is loaded from the program's plug-in folder, and
// from there only, as "<GUID>.so" with the GUID in upper case and without braces
// ("6B29FC40-CA47-1067-B31D-00DD010662DA.so"), through its factory (QBPluginApi.h), and
// kept until Clear. A name that is no GUID never becomes a path.
//
// A plug-in that cannot be made is logged at warning level and skipped; nothing stops the
// program. GUI thread only (start-up and shut-down).

#include "app/shell/plugins/CPluginI.h"
#include "core/settings/CVQSettingsFileI.h"

#include <string>
#include <vector>

namespace VQAppCore {

class CPluginsManager {
public:
    // settings: the application's settings store (its key "Plugins"); pluginFolder: the
    // program's installed plug-in folder, the only place "<GUID>.so" is loaded from.
    CPluginsManager(CVQSettingsFilePtr settings, std::wstring pluginFolder);
    ~CPluginsManager();
    CPluginsManager(const CPluginsManager&) = delete;
    CPluginsManager& operator=(const CPluginsManager&) = delete;

    // Makes the plug-ins the settings name, in the order the settings list them; S_OK
    // (a missing "Plugins" key is no error).
    HRESULT Init();
    // Releases every plug-in.
    void Clear();
    size_t GetCount() const { return m_plugins.size(); }
    CPluginPtr GetPlugin(size_t index) const { return index < m_plugins.size() ? m_plugins[index] : nullptr; }
    bool IsInitialized() const { return m_initialized; }

    // The file a plug-in of this GUID is loaded from.
    std::wstring PluginFilePath(const GUID& guid) const;

private:
    void CreatePlugin(const std::wstring& name);

    CVQSettingsFilePtr m_settings;
    std::wstring m_pluginFolder;
    std::vector<CPluginPtr> m_plugins;
    bool m_initialized = false;
};

} // namespace VQAppCore
