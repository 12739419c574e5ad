// A plug-in for the plug-in manager's tests: its texts name it and the GUID it was made
// with, and it counts its releases in a variable the test reads from the loaded library.

#include "app/shell/plugins/QBPluginApi.h"

#include <string>

extern "C" {
__attribute__((visibility("default"))) int QBSamplePluginReleases = 0;
}

namespace {

struct SSamplePlugin {
    QBPluginI base;
    std::string guid;
};

const char* Text1(QBPluginI*)
{
    return "Sample plug-in";
}

const char* Text2(QBPluginI* self)
{
    return reinterpret_cast<SSamplePlugin*>(self)->guid.c_str();
}

const char* Text3(QBPluginI*)
{
    return nullptr;
}

void Release(QBPluginI* self)
{
    ++QBSamplePluginReleases;
    delete reinterpret_cast<SSamplePlugin*>(self);
}

const QBPluginVtbl kVtbl = {Release, Text1, Text2, Text3};

} // namespace

extern "C" __attribute__((visibility("default"))) QBPluginI* QBCreatePlugin(const char* guid)
{
    auto* plugin = new SSamplePlugin{{&kVtbl}, guid ? guid : ""};
    return &plugin->base;
}
