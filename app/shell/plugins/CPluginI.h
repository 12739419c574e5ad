#pragma once
// A plug-in as the program holds it: made at start-up, kept, released at shut-down.

#include "platform/win/WinTypes.h"

#include <memory>
#include <string>

namespace VQAppCore {

class CPluginI {
public:
    virtual ~CPluginI() = default;

    // The plug-in's three texts; empty when it has none.
    virtual std::wstring GetPluginText1() = 0;
    virtual std::wstring GetPluginText2() = 0;
    virtual std::wstring GetPluginText3() = 0;
    // The version of the plug-in interface the program speaks (0x0100, version 1.0).
    virtual WORD GetInterfaceVersion() = 0;
};

using CPluginPtr = std::shared_ptr<CPluginI>;

} // namespace VQAppCore
