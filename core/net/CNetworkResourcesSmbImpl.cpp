#include "core/net/CNetworkResourcesSmbImpl.h"

#include "platform/win/StrConv.h"
#include "platform/win/Win32Error.h"

#include <libsmbclient.h>

#include <cerrno>
#include <cstring>

namespace {

constexpr std::size_t kMaxChildren = 100000;
const wchar_t* const kProvider = L"SMB";

// Anonymous (guest) log-on: no user name, no password.
void GuestAuth(SMBCCTX*, const char*, const char*, char* workgroup, int, char* user, int userLen, char* password,
               int passwordLen)
{
    (void)workgroup;
    if (userLen > 0)
        user[0] = '\0';
    if (passwordLen > 0)
        password[0] = '\0';
}

} // namespace

std::string CNetworkResourcesSmbImpl::UncToUrl(const std::wstring& remoteName)
{
    std::wstring name = remoteName;
    while (!name.empty() && name.front() == L'\\')
        name.erase(name.begin());
    std::string url = "smb://";
    for (wchar_t c : name) {
        if (c == L'/' || c == L'@' || c == L':' || c < 0x20 || c == 0x7F)
            return std::string();
        if (c == L'\\') {
            url += '/';
            continue;
        }
        // Everything but letters, digits and "-._~" travels percent-encoded, so that no
        // name can add a query, a user or a port to the URL.
        for (unsigned char b : qbwin::WideToUtf8(std::wstring(1, c))) {
            const bool plain = (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9') ||
                               b == '-' || b == '.' || b == '_' || b == '~';
            if (plain) {
                url += static_cast<char>(b);
            } else {
                static const char hex[] = "0123456789ABCDEF";
                url += '%';
                url += hex[b >> 4];
                url += hex[b & 15];
            }
        }
    }
    return url;
}

CNetworkResourcesSmbImpl::CNetworkResourcesSmbImpl()
{
    m_ctx = smbc_new_context();
    if (!m_ctx)
        return;
    smbc_setFunctionAuthDataWithContext(m_ctx, &GuestAuth);
    smbc_setOptionNoAutoAnonymousLogin(m_ctx, 0);
    smbc_setTimeout(m_ctx, 10000);
    if (!smbc_init_context(m_ctx)) {
        smbc_free_context(m_ctx, 1);
        m_ctx = nullptr;
    }
}

CNetworkResourcesSmbImpl::~CNetworkResourcesSmbImpl()
{
    if (m_ctx)
        smbc_free_context(m_ctx, 1);
}

HRESULT CNetworkResourcesSmbImpl::GetResourceInformation(const std::wstring& remoteName,
                                                         CNetworkResourceInformation& info)
{
    if (!m_ctx)
        return HRESULT_FROM_WIN32(ERROR_NOT_SUPPORTED);
    const std::string url = UncToUrl(remoteName);
    if (url.empty())
        return HRESULT_FROM_WIN32(ERROR_BAD_NET_NAME);
    SMBCFILE* dir = smbc_getFunctionOpendir(m_ctx)(m_ctx, url.c_str());
    if (!dir)
        return qbwin::HResultFromErrno(errno);
    smbc_getFunctionClosedir(m_ctx)(m_ctx, dir);

    info = CNetworkResourceInformation();
    info.remoteName = remoteName;
    info.provider = kProvider;
    info.type = RESOURCETYPE_DISK;
    std::size_t parts = 0;
    bool inPart = false;
    for (wchar_t c : remoteName) {
        if (c == L'\\')
            inPart = false;
        else if (!inPart)
            inPart = true, ++parts;
    }
    const bool unc = remoteName.rfind(L"\\\\", 0) == 0;
    info.displayType = !unc ? RESOURCEDISPLAYTYPE_DOMAIN
                            : parts == 1 ? RESOURCEDISPLAYTYPE_SERVER
                                         : parts == 2 ? RESOURCEDISPLAYTYPE_SHARE : RESOURCEDISPLAYTYPE_GENERIC;
    info.usage = info.displayType == RESOURCEDISPLAYTYPE_SHARE ? RESOURCEUSAGE_CONNECTABLE : RESOURCEUSAGE_CONTAINER;
    return S_OK;
}

bool CNetworkResourcesSmbImpl::Open(const CNetworkResourceInformation& parent)
{
    m_pending.clear();
    m_next = 0;
    if (!m_ctx)
        return false;
    const std::string url = UncToUrl(parent.remoteName);
    if (url.empty())
        return false;
    SMBCFILE* dir = smbc_getFunctionOpendir(m_ctx)(m_ctx, url.c_str());
    if (!dir)
        return false;
    const bool isServer = parent.displayType == RESOURCEDISPLAYTYPE_SERVER;
    while (smbc_dirent* e = smbc_getFunctionReaddir(m_ctx)(m_ctx, dir)) {
        if (m_pending.size() >= kMaxChildren)
            break;
        const std::string name(e->name, ::strnlen(e->name, e->namelen ? e->namelen : std::strlen(e->name)));
        if (name.empty() || name == "." || name == "..")
            continue;
        CNetworkResourceInformation child;
        child.provider = kProvider;
        child.scope = RESOURCE_GLOBALNET;
        child.comment = qbwin::Utf8ToWide(std::string(e->comment, ::strnlen(e->comment, e->commentlen)));
        const std::wstring wname = qbwin::Utf8ToWide(name);
        switch (e->smbc_type) {
        case SMBC_WORKGROUP:
            child.remoteName = wname;
            child.displayType = RESOURCEDISPLAYTYPE_DOMAIN;
            child.usage = RESOURCEUSAGE_CONTAINER;
            break;
        case SMBC_SERVER:
            child.remoteName = L"\\\\" + wname;
            child.displayType = RESOURCEDISPLAYTYPE_SERVER;
            child.usage = RESOURCEUSAGE_CONTAINER;
            break;
        case SMBC_FILE_SHARE:
        case SMBC_PRINTER_SHARE:
            if (!isServer)
                continue;
            child.remoteName = parent.remoteName + L"\\" + wname;
            child.displayType = RESOURCEDISPLAYTYPE_SHARE;
            child.type = e->smbc_type == SMBC_PRINTER_SHARE ? RESOURCETYPE_PRINT : RESOURCETYPE_DISK;
            child.usage = RESOURCEUSAGE_CONNECTABLE;
            break;
        default:
            continue; // IPC and admin pipes, files and folders inside shares
        }
        if (child.type == RESOURCETYPE_ANY)
            child.type = RESOURCETYPE_DISK;
        m_pending.push_back(std::move(child));
    }
    smbc_getFunctionClosedir(m_ctx)(m_ctx, dir);
    return true;
}

bool CNetworkResourcesSmbImpl::Next(CNetworkResourceInformation& child)
{
    if (m_next >= m_pending.size())
        return false;
    child = m_pending[m_next++];
    return true;
}
