#include "core/net/CNetworkResourcesSmbImpl.h"

#include "core/resources/CLoadedLibrary.h"
#include "core/resources/VQResources.h"
#include "platform/win/StrConv.h"
#include "platform/win/Win32Error.h"

#include <libsmbclient.h>

#include <cerrno>
#include <cstring>

namespace {

// Bounds what one Open keeps in memory. Entries past it are dropped and Open still returns true.
constexpr std::size_t kMaxChildren = 100000;
const wchar_t* const kProvider = L"SMB";
constexpr UINT kIdsBrowsingFeature = 47202;

// Anonymous (guest) log-on: no user name, no password.
void GuestAuth(SMBCCTX*, const char*, const char*, char* workgroup, int, char* user, int userLen, char* password,
               int passwordLen)
{
    (void)workgroup;
    // The lengths are buffer sizes, so a buffer of size 0 must not even receive the terminator.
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
                // High four bits first: a blank is 0x20 and gives "%20"; U+00E9 is the two UTF-8
                // bytes C3 A9 and gives "%C3%A9". The byte is unsigned, so both indexes stay
                // within 0 to 15.
                url += hex[b >> 4];
                url += hex[b & 15];
            }
        }
    }
    return url;
}

// The functions of libsmbclient that browsing calls, and the context they share.
struct CNetworkResourcesSmbImpl::SClient {
    // decltype takes the types from the library's header without calling the functions, so these
    // members add no link-time need for libsmbclient.
    decltype(&smbc_new_context) newContext = nullptr;
    decltype(&smbc_free_context) freeContext = nullptr;
    decltype(&smbc_setFunctionAuthDataWithContext) setAuth = nullptr;
    decltype(&smbc_setOptionNoAutoAnonymousLogin) setNoAutoAnonymousLogin = nullptr;
    decltype(&smbc_setTimeout) setTimeout = nullptr;
    decltype(&smbc_init_context) initContext = nullptr;
    // This and the next two are getters: opendir(ctx) returns the context's function, which is
    // then called with ctx again, hence the doubled calls below.
    decltype(&smbc_getFunctionOpendir) opendir = nullptr;
    decltype(&smbc_getFunctionReaddir) readdir = nullptr;
    decltype(&smbc_getFunctionClosedir) closedir = nullptr;
    SMBCCTX* ctx = nullptr;
};

const char* const CNetworkResourcesSmbImpl::kLibrary = QB_SMBCLIENT_SONAME;

CNetworkResourcesSmbImpl::CNetworkResourcesSmbImpl(std::string library) : m_library(std::move(library)) {}

CNetworkResourcesSmbImpl::~CNetworkResourcesSmbImpl()
{
    // m_client is set only once the context is fully initialised, so ctx is valid here. The 1
    // makes libsmbclient shut the context down even if something on it is still open.
    if (m_client)
        m_client->freeContext(m_client->ctx, 1);
}

HRESULT CNetworkResourcesSmbImpl::Start()
{
    // Concurrent first callers wait here for one set-up. A CVQError is caught inside the lambda,
    // so the flag counts as done and a failed set-up is not tried again.
    std::call_once(m_started, [this] {
        try {
            std::wstring feature;
            if (!LoadResString(kIdsBrowsingFeature, feature))
                feature = L"The network cannot be browsed";
            const CLoadedLibrary library(m_library, feature);
            // Kept local until everything has worked: an early return or an exception leaves
            // m_client null, which is how failure is recognised at the end.
            auto client = std::make_unique<SClient>();
            library.Take("smbc_new_context", client->newContext);
            library.Take("smbc_free_context", client->freeContext);
            library.Take("smbc_setFunctionAuthDataWithContext", client->setAuth);
            library.Take("smbc_setOptionNoAutoAnonymousLogin", client->setNoAutoAnonymousLogin);
            library.Take("smbc_setTimeout", client->setTimeout);
            library.Take("smbc_init_context", client->initContext);
            library.Take("smbc_getFunctionOpendir", client->opendir);
            library.Take("smbc_getFunctionReaddir", client->readdir);
            library.Take("smbc_getFunctionClosedir", client->closedir);
            SMBCCTX* ctx = client->newContext();
            if (!ctx) {
                m_startError = CVQError(HRESULT_FROM_WIN32(ERROR_NOT_SUPPORTED), feature + L".");
                return;
            }
            // The log-on callback and the options have to be on the context before
            // smbc_init_context runs.
            client->setAuth(ctx, &GuestAuth);
            // A double negative: 0 leaves the automatic anonymous log-on allowed.
            client->setNoAutoAnonymousLogin(ctx, 0);
            // In milliseconds, so ten seconds.
            client->setTimeout(ctx, 10000);
            if (!client->initContext(ctx)) {
                // SClient has no destructor that frees a context, so it is released by hand on
                // this path.
                client->freeContext(ctx, 1);
                m_startError = CVQError(HRESULT_FROM_WIN32(ERROR_NOT_SUPPORTED), feature + L".");
                return;
            }
            client->ctx = ctx;
            m_client = std::move(client);
        } catch (const CVQError& e) {
            m_startError = e;
        }
    });
    return m_client ? S_OK : CVQErrorGlobal::Store(m_startError);
}

HRESULT CNetworkResourcesSmbImpl::GetResourceInformation(const std::wstring& remoteName,
                                                         CNetworkResourceInformation& info)
{
    // The name is checked before Start, so a bad one fails without loading the library.
    const std::string url = UncToUrl(remoteName);
    if (url.empty())
        return HRESULT_FROM_WIN32(ERROR_BAD_NET_NAME);
    const HRESULT started = Start();
    if (FAILED(started))
        return started;
    SMBCCTX* ctx = m_client->ctx;
    // Existence is tested by opening the resource as a directory and closing it at once. errno is
    // read straight after the failure, before another call can change it.
    SMBCFILE* dir = m_client->opendir(ctx)(ctx, url.c_str());
    if (!dir)
        return qbwin::HResultFromErrno(errno);
    m_client->closedir(ctx)(ctx, dir);

    info = CNetworkResourceInformation();
    info.remoteName = remoteName;
    info.provider = kProvider;
    info.type = RESOURCETYPE_DISK;
    // Counts runs of characters between backslashes, so doubled or trailing backslashes add
    // nothing: "\\srv" has 1 part, "\\srv\data" has 2.
    std::size_t parts = 0;
    bool inPart = false;
    for (wchar_t c : remoteName) {
        if (c == L'\\')
            inPart = false;
        else if (!inPart)
            inPart = true, ++parts;
    }
    const bool unc = remoteName.rfind(L"\\\\", 0) == 0;
    // "WORK" is a domain, "\\srv" a server, "\\srv\data" a share, and "\\srv\data\dir" with 3
    // parts is generic. An empty name also lands on domain.
    info.displayType = !unc ? RESOURCEDISPLAYTYPE_DOMAIN
                            : parts == 1 ? RESOURCEDISPLAYTYPE_SERVER
                                         : parts == 2 ? RESOURCEDISPLAYTYPE_SHARE : RESOURCEDISPLAYTYPE_GENERIC;
    info.usage = info.displayType == RESOURCEDISPLAYTYPE_SHARE ? RESOURCEUSAGE_CONNECTABLE : RESOURCEUSAGE_CONTAINER;
    return S_OK;
}

bool CNetworkResourcesSmbImpl::Open(const CNetworkResourceInformation& parent)
{
    // Cleared before anything can fail, so after a failed Open, Next returns false instead of
    // giving out old records.
    m_pending.clear();
    m_next = 0;
    const std::string url = UncToUrl(parent.remoteName);
    if (url.empty() || FAILED(Start()))
        return false;
    SMBCCTX* ctx = m_client->ctx;
    SMBCFILE* dir = m_client->opendir(ctx)(ctx, url.c_str());
    if (!dir)
        return false;
    const bool isServer = parent.displayType == RESOURCEDISPLAYTYPE_SERVER;
    while (smbc_dirent* e = m_client->readdir(ctx)(ctx, dir)) {
        if (m_pending.size() >= kMaxChildren)
            break;
        // strnlen stops at the first NUL within namelen, so it does not matter whether that length
        // counts the terminator. A namelen of 0 falls back to strlen.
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
            // No backslashes in front: that is what makes GetResourceInformation class the name as
            // a domain later.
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
            // A share's full name is built from its parent's, which only works below a server. The
            // continue goes on with the while loop, so the entry is skipped.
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
        // Workgroups and servers set no type above and become disk here; a printer share keeps its
        // own.
        if (child.type == RESOURCETYPE_ANY)
            child.type = RESOURCETYPE_DISK;
        m_pending.push_back(std::move(child));
    }
    m_client->closedir(ctx)(ctx, dir);
    return true;
}

bool CNetworkResourcesSmbImpl::Next(CNetworkResourceInformation& child)
{
    if (m_next >= m_pending.size())
        return false;
    child = m_pending[m_next++];
    return true;
}
