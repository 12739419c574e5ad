/*
 * Passes text requests through the plug-in's function table and converts the answers to wide
 * strings. The getters use the object and its table unchecked, so both must be non-null;
 * CPluginsManager checks this before it makes a wrapper.
 */
#include "app/shell/plugins/CPluginCOMWrapperImpl.h"

#include "platform/win/StrConv.h"

#include <dlfcn.h>

#include <cstring>

namespace VQAppCore {

CPluginCOMWrapperImpl::CPluginCOMWrapperImpl(void* library, QBPluginI* plugin) : m_library(library), m_plugin(plugin)
{
}

CPluginCOMWrapperImpl::~CPluginCOMWrapperImpl()
{
    // Release is code inside the library, so it has to run before dlclose unmaps it.
    if (m_plugin && m_plugin->vtbl && m_plugin->vtbl->Release)
        m_plugin->vtbl->Release(m_plugin);
    if (m_library)
        dlclose(m_library);
}

std::wstring CPluginCOMWrapperImpl::GetPluginText1()
{
    return GetText(m_plugin->vtbl->GetText1);
}

std::wstring CPluginCOMWrapperImpl::GetPluginText2()
{
    return GetText(m_plugin->vtbl->GetText2);
}

std::wstring CPluginCOMWrapperImpl::GetPluginText3()
{
    return GetText(m_plugin->vtbl->GetText3);
}

std::wstring CPluginCOMWrapperImpl::GetText(TextFn fn)
{
    // A null table entry counts as having no text.
    const char* text = fn ? fn(m_plugin) : nullptr;
    if (!text)
        return {};
    // The text is the plug-in's: take at most the cap, whatever it claims.
    return qbwin::Utf8ToWide(std::string_view(text, strnlen(text, kMaxTextBytes)));
}

} // namespace VQAppCore
