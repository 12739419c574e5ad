#pragma once
// One resource of the network neighbourhood (a domain or workgroup, a server, a share):
// the record the network provider hands out.

#include "platform/win/WinTypes.h"

#include <string>

// Scopes, types and display types of network resources.
constexpr DWORD RESOURCE_GLOBALNET = 2;
constexpr DWORD RESOURCETYPE_ANY = 0;
constexpr DWORD RESOURCETYPE_DISK = 1;
constexpr DWORD RESOURCETYPE_PRINT = 2;
constexpr DWORD RESOURCEDISPLAYTYPE_GENERIC = 0;
constexpr DWORD RESOURCEDISPLAYTYPE_DOMAIN = 1;
constexpr DWORD RESOURCEDISPLAYTYPE_SERVER = 2;
constexpr DWORD RESOURCEDISPLAYTYPE_SHARE = 3;
constexpr DWORD RESOURCEDISPLAYTYPE_NETWORK = 6;
constexpr DWORD RESOURCEUSAGE_CONNECTABLE = 1;
constexpr DWORD RESOURCEUSAGE_CONTAINER = 2;

class CNetworkResourceInformation {
public:
    std::wstring localName;
    std::wstring remoteName; // "\\server\share", "\\server", or a workgroup's name
    std::wstring comment;
    std::wstring provider;
    DWORD scope = 0;
    DWORD type = RESOURCETYPE_ANY;
    DWORD displayType = RESOURCEDISPLAYTYPE_GENERIC;
    DWORD usage = 0;

    // The part of the remote name after its last backslash (all of it when it has none).
    std::wstring ElementName() const
    {
        const std::size_t slash = remoteName.rfind(L'\\');
        return slash == std::wstring::npos ? remoteName : remoteName.substr(slash + 1);
    }
};
