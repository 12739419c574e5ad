#pragma once
// A plug-in object made by the factory of its shared library: the object and the library
// it came from, kept loaded while the object lives. Destroying the wrapper releases the
// object, then unloads the library.

#include "app/shell/plugins/CPluginI.h"
#include "app/shell/plugins/QBPluginApi.h"

namespace VQAppCore {

class CPluginCOMWrapperImpl : public CPluginI {
public:
    static constexpr WORD kInterfaceVersion = 0x0100;
    // The longest text taken from a plug-in, in bytes.
    static constexpr std::size_t kMaxTextBytes = 64 * 1024;

    // Takes ownership of both: library is the dlopen handle, plugin its factory's object.
    CPluginCOMWrapperImpl(void* library, QBPluginI* plugin);
    ~CPluginCOMWrapperImpl() override;
    CPluginCOMWrapperImpl(const CPluginCOMWrapperImpl&) = delete;
    CPluginCOMWrapperImpl& operator=(const CPluginCOMWrapperImpl&) = delete;

    std::wstring GetPluginText1() override;
    std::wstring GetPluginText2() override;
    std::wstring GetPluginText3() override;
    WORD GetInterfaceVersion() override { return kInterfaceVersion; }

private:
    using TextFn = const char* (*)(QBPluginI*);
    std::wstring GetText(TextFn fn);

    void* m_library;
    QBPluginI* m_plugin;
};

} // namespace VQAppCore
