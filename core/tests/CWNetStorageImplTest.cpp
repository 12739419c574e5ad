#include "core/net/CNetworkResourcesSmbImpl.h"
#include "core/net/CWNetStorageImpl.h"
#include "core/storage/CVQFSBindableStorageI.h"
#include "platform/win/StrConv.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <map>

using namespace VQNet;

namespace {

// A neighbourhood held in a table: remote name -> children's remote names.
class CNetDouble : public CNetworkResourcesI {
public:
    std::map<std::wstring, std::vector<std::wstring>> tree;
    int opens = 0;
    int failOpens = 0; // the next opens that fail

    HRESULT GetResourceInformation(const std::wstring& remoteName, CNetworkResourceInformation& info) override
    {
        if (!tree.count(remoteName))
            return HRESULT_FROM_WIN32(ERROR_BAD_NET_NAME);
        info.remoteName = remoteName;
        info.comment = L"comment of " + remoteName;
        return S_OK;
    }
    bool Open(const CNetworkResourceInformation& parent) override
    {
        ++opens;
        if (failOpens > 0) {
            --failOpens;
            return false;
        }
        m_pending = tree[parent.remoteName];
        m_next = 0;
        return true;
    }
    bool Next(CNetworkResourceInformation& child) override
    {
        if (m_next >= m_pending.size())
            return false;
        child = CNetworkResourceInformation();
        child.remoteName = m_pending[m_next++];
        return true;
    }

private:
    std::vector<std::wstring> m_pending;
    std::size_t m_next = 0;
};

std::vector<std::wstring> Names(CVQStorageI& stg)
{
    SElementInfoExList list;
    stg.GetElementsInfo(0, list);
    std::vector<std::wstring> names;
    for (const auto& e : list) {
        EXPECT_EQ(e.kind, VQSTG_ELEM_STORAGE);
        EXPECT_EQ(e.size, 0);
        names.push_back(e.name);
    }
    return names;
}

} // namespace

TEST(CWNetStorageImpl, ListsOnceAndOpensChildrenOnlyAfterListing)
{
    auto net = std::make_shared<CNetDouble>();
    net->tree[L"\\\\server"] = {L"\\\\server\\music", L"\\\\server\\films", L"\\\\other\\music"};
    net->tree[L"\\\\server\\music"] = {L"\\\\server\\music\\rock"};
    std::shared_ptr<CVQStorageI> server;
    ASSERT_EQ(GetNetResourceInfo(L"\\\\server\\", net, server), S_OK); // trailing backslash ignored
    auto own = VQQueryInterface<CWNetStorageImpl>(server, IID_CWNetStorageImpl);
    ASSERT_TRUE(own);
    EXPECT_EQ(own->GetResource().remoteName, L"\\\\server");
    EXPECT_EQ(own->GetResource().scope, RESOURCE_GLOBALNET);
    EXPECT_FALSE(VQQueryInterface<CVQFSBindableStorageI>(server, IID_CVQFSBindableStorageI));

    std::shared_ptr<CVQStorageI> music;
    EXPECT_EQ(server->CreateStorage(L"music", VQSTG_OPEN_EXISTING, music), E_FAIL); // not listed yet
    EXPECT_EQ(Names(*server), (std::vector<std::wstring>{L"music", L"films", L"music"}));
    EXPECT_EQ(Names(*server).size(), 3u);
    EXPECT_EQ(net->opens, 1); // the second listing came from the cache
    EXPECT_EQ(server->CreateStorage(L"music", 3, music), E_INVALIDARG);
    EXPECT_EQ(server->CreateStorage(L"Music", VQSTG_OPEN_EXISTING, music), E_FAIL); // exact names
    ASSERT_EQ(server->CreateStorage(L"music", VQSTG_OPEN_EXISTING, music), S_OK);
    // The first of two children with the same last component.
    EXPECT_EQ(VQQueryInterface<CWNetStorageImpl>(music, IID_CWNetStorageImpl)->GetResource().remoteName,
              L"\\\\server\\music");
    EXPECT_EQ(Names(*music), (std::vector<std::wstring>{L"rock"}));

    std::shared_ptr<CVQFileI> file;
    EXPECT_EQ(server->CreateFile(L"music", VQSTG_ACCESS_READ, VQSTG_OPEN_EXISTING, file), E_FAIL);
    EXPECT_EQ(server->DeleteElement(L"music"), E_FAIL);
    EXPECT_EQ(server->GetSeparator(), L"");
    EXPECT_EQ(GetNetResourceInfo(L"\\\\nobody", net, server), HRESULT_FROM_WIN32(ERROR_BAD_NET_NAME));
}

TEST(CWNetStorageImpl, AFailedEnumerationIsTriedAgain)
{
    auto net = std::make_shared<CNetDouble>();
    net->tree[L"WORKGROUP"] = {L"\\\\a", L"\\\\b"};
    std::shared_ptr<CVQStorageI> wg;
    ASSERT_EQ(GetNetResourceInfo(L"WORKGROUP", net, wg), S_OK);
    net->failOpens = 1;
    EXPECT_TRUE(Names(*wg).empty());
    EXPECT_EQ(Names(*wg), (std::vector<std::wstring>{L"a", L"b"}));
    EXPECT_EQ(net->opens, 2);
}

TEST(CNetworkResourcesSmbImpl, UncNamesBecomeUrlsThatNoNameCanBend)
{
    struct Case {
        const wchar_t* unc;
        const char* url;
    } cases[] = {
        {L"", "smb://"},
        {L"WORKGROUP", "smb://WORKGROUP"},
        {L"\\\\server", "smb://server"},
        {L"\\\\server\\my share", "smb://server/my%20share"},
        {L"\\\\server\\50%?#x", "smb://server/50%25%3F%23x"},
        {L"\\\\server\\M\u00fcsik", "smb://server/M%C3%BCsik"},
        {L"\\\\user@server\\x", ""},
        {L"\\\\server:445\\x", ""},
        {L"\\\\server/x", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CNetworkResourcesSmbImpl::UncToUrl(c.unc), c.url) << qbwin::WideToUtf8(c.unc);
}

TEST(CNetworkResourcesSmbImpl, ALibraryThatIsMissingFailsBrowsingInItsOwnWords)
{
    CNetworkResourcesSmbImpl net("libqb-no-such-smbclient.so.0");
    const std::wstring expected =
        L"The network cannot be browsed: the library libqb-no-such-smbclient.so.0 is missing or cannot be loaded. (";
    for (int attempt = 0; attempt < 2; ++attempt) { // the failure is remembered, not a crash the second time
        CNetworkResourceInformation info;
        EXPECT_EQ(net.GetResourceInformation(L"WORKGROUP", info), HRESULT_FROM_WIN32(ERROR_MOD_NOT_FOUND));
        EXPECT_EQ(CVQErrorGlobal::Snapshot().GetDescription().rfind(expected, 0), 0u)
            << qbwin::WideToUtf8(CVQErrorGlobal::Snapshot().GetDescription());
        EXPECT_FALSE(net.Open(info));
    }
}

TEST(CNetworkResourcesSmbImpl, TheLibraryIsLoadedWhenTheNetworkIsFirstBrowsed)
{
    // As the start-up installs it; nothing else in this process loads libsmbclient.
    CNetworkResourcesSmbImpl net;
    EXPECT_EQ(::dlopen(CNetworkResourcesSmbImpl::kLibrary, RTLD_NOW | RTLD_NOLOAD), nullptr);
    // A server on this machine: refused at once where none listens; what matters is that the
    // library and every function browsing calls were found.
    CNetworkResourceInformation info;
    const HRESULT hr = net.GetResourceInformation(L"\\\\127.0.0.1", info);
    EXPECT_NE(hr, HRESULT_FROM_WIN32(ERROR_MOD_NOT_FOUND));
    EXPECT_NE(hr, HRESULT_FROM_WIN32(ERROR_PROC_NOT_FOUND));
    void* library = ::dlopen(CNetworkResourcesSmbImpl::kLibrary, RTLD_NOW | RTLD_NOLOAD);
    EXPECT_NE(library, nullptr);
    if (library)
        ::dlclose(library); // the reference this look-up took
}
