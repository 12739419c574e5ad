/*
 * Loads the plug-ins listed in the settings and owns them in creation order. Init passes each
 * sub-key name to CreatePlugin, which parses the GUID, opens the library, calls its factory and
 * stores a wrapper that owns both. A failure at any of these steps is logged and Init goes on with
 * the next name.
 */
#include "app/shell/plugins/CPluginsManager.h"

#include "app/shell/plugins/CPluginCOMWrapperImpl.h"
#include "core/log/CRKLog.h"
#include "platform/win/StrConv.h"

#include <dlfcn.h>

namespace VQAppCore {

namespace {

constexpr const wchar_t* kPluginsKey = L"Plugins";

void LogPluginError(const std::wstring& label, const std::wstring& name)
{
    CRKLog::Instance().LogPair(RKLOG_LEVEL_WARNING, label, name);
}

} // namespace

CPluginsManager::CPluginsManager(CVQSettingsFilePtr settings, std::wstring pluginFolder)
    : m_settings(std::move(settings)), m_pluginFolder(std::move(pluginFolder))
{
}

CPluginsManager::~CPluginsManager()
{
    Clear();
}

HRESULT CPluginsManager::Init()
{
    CVQSettingsFilePtr plugins;
    if (m_settings && m_settings->OpenSubSettings(kPluginsKey, true, true, plugins) && plugins) {
        std::wstring name;
        for (DWORD index = 0; plugins->EnumSubSettings(index, name); ++index)
            CreatePlugin(name);
    }
    // Set even when the key is missing or plug-ins failed: it tells that Init ran, not that
    // something was loaded.
    m_initialized = true;
    return S_OK;
}

// Drops the manager's references; a plug-in that a caller still holds through GetPlugin lives on
// until that pointer goes.
void CPluginsManager::Clear()
{
    // Released in reverse order of creation: a later plug-in may rely on an earlier one.
    while (!m_plugins.empty())
        m_plugins.pop_back();
}

std::wstring CPluginsManager::PluginFilePath(const GUID& guid) const
{
    const std::wstring text = qbwin::GuidToString(guid);
    std::wstring path = m_pluginFolder;
    if (!path.empty() && path.back() != L'/')
        path += L'/';
    // Cuts the first and last character, the braces: 38 characters become 36.
    return path + text.substr(1, text.size() - 2) + L".so";
}

void CPluginsManager::CreatePlugin(const std::wstring& name)
{
    const std::optional<GUID> guid = qbwin::GuidFromString(name);
    if (!guid) {
        LogPluginError(L"Plugins initialization error: Invalid CLSID: ", name);
        return;
    }
    // Only the GUID parsed from the name makes the path: the name itself never does.
    const std::string path = qbwin::WideToUtf8(PluginFilePath(*guid));
    // With an empty folder the path would be a bare file name, which dlopen looks up in the
    // system's library directories, so nothing is opened then. RTLD_NOW makes unresolved functions
    // fail here instead of at a later call.
    void* library = m_pluginFolder.empty() ? nullptr : dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    QBPluginI* plugin = nullptr;
    if (library) {
        auto create = reinterpret_cast<QBCreatePluginFn>(dlsym(library, QB_PLUGIN_FACTORY));
        // The GUID text is a temporary that ends with this statement; a plug-in that needs it
        // later must copy it.
        if (create)
            plugin = create(qbwin::WideToUtf8(qbwin::GuidToString(*guid)).c_str());
        if (plugin && !plugin->vtbl) {
            // Nothing can be called on it, not even its release.
            plugin = nullptr;
        }
    }
    // No wrapper owns the library yet, so it is closed here.
    if (!plugin) {
        if (library)
            dlclose(library);
        LogPluginError(L"Plugins initialization error: Cannot create COM plugin object: ", name);
        return;
    }
    m_plugins.push_back(std::make_shared<CPluginCOMWrapperImpl>(library, plugin));
}

} // namespace VQAppCore
