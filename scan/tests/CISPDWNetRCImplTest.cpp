/*
 * Runs the network container driver against a small network held in memory and checks the alias,
 * description and nested elements it gives, then the errors when no network is set. The fake is
 * installed as the global provider, and the fixture's destructor takes it away again so that no
 * later test meets it. Container makes an item with an empty name whose network path sits in its
 * origin. The fake answers single look-ups by remote name and hands out children one at a time, in
 * the order in which they were entered.
 */
#include "scan/drivers/network/CISPDWNetRCImpl.h"

#include "testsupport/scan/ScanDiscFixture.h"

#include "scan/drivers/network/ScanNetworkProvider.h"

#include "model/access/CAccessorFactory.h"
#include "model/helpers/ISAttrHelpers.h"
#include "model/origins/CVQInfOriginWNetImpl.h"

#include <map>

using namespace VQScan;

namespace {

// A network of one workgroup with two servers; the first has a disk share, a printer and
// a share whose record cannot be read.
class CNetworkFake : public CNetworkResourcesI {
public:
    CNetworkFake()
    {
        // Each child named in these lists needs an entry of its own, because Next fetches its
        // record with at(), which throws for an unknown name.
        Add(L"WORKGROUP", RESOURCETYPE_ANY, RESOURCEUSAGE_CONTAINER, L"", {L"\\\\alpha", L"\\\\beta"});
        Add(L"\\\\alpha", RESOURCETYPE_ANY, RESOURCEUSAGE_CONTAINER, L"File server",
            {L"\\\\alpha\\docs", L"\\\\alpha\\printer"});
        Add(L"\\\\beta", RESOURCETYPE_ANY, RESOURCEUSAGE_CONTAINER, L"", {});
        Add(L"\\\\alpha\\docs", RESOURCETYPE_DISK, RESOURCEUSAGE_CONNECTABLE, L"Documents", {});
        Add(L"\\\\alpha\\printer", RESOURCETYPE_PRINT, RESOURCEUSAGE_CONNECTABLE, L"", {});
    }
    HRESULT GetResourceInformation(const std::wstring& remoteName, CNetworkResourceInformation& info) override
    {
        const auto it = m_resources.find(remoteName);
        // The test of a server that is gone expects this same code back from Scan, so the driver
        // has to pass it on unchanged.
        if (it == m_resources.end())
            return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
        info = it->second.info;
        return S_OK;
    }
    bool Open(const CNetworkResourceInformation& parent) override
    {
        const auto it = m_resources.find(parent.remoteName);
        if (it == m_resources.end())
            return false;
        // Next eats up a copy of the child list, so a container can be opened again from its first
        // child. There is one pending list for the whole fake: a second Open drops what the first
        // had left.
        m_pending = it->second.children;
        return true;
    }
    bool Next(CNetworkResourceInformation& child) override
    {
        // Also the first answer for \\beta, which opens although it has no children.
        if (m_pending.empty())
            return false;
        child = m_resources.at(m_pending.front()).info;
        m_pending.erase(m_pending.begin());
        return true;
    }

private:
    struct SEntry {
        CNetworkResourceInformation info;
        std::vector<std::wstring> children;
    };
    void Add(const std::wstring& name, DWORD type, DWORD usage, const std::wstring& comment,
             std::vector<std::wstring> children)
    {
        SEntry entry;
        entry.info.remoteName = name;
        entry.info.type = type;
        entry.info.usage = usage;
        entry.info.comment = comment;
        entry.children = std::move(children);
        // A name entered twice keeps the later record.
        m_resources[name] = std::move(entry);
    }
    std::map<std::wstring, SEntry> m_resources;
    std::vector<std::wstring> m_pending;
};

class WNetDriverTest : public CScanDiscFixture {
protected:
    ~WNetDriverTest() override { SetScanNetworkProvider(nullptr); }

    CVQISImplExPtr Container(const std::wstring& path)
    {
        const CVQISImplExPtr item = tree.Add(0, L"", VQAcc::kAccWNet);
        tree.SetOrigin(item, CVQInfOriginWNetImpl(0, 4, path, L""));
        return item;
    }

    CISPDWNetRCImpl driver;
};

} // namespace

TEST_F(WNetDriverTest, ServersAndSharesAreNamedAndListed)
{
    SetScanNetworkProvider(std::make_shared<CNetworkFake>());
    const CVQISImplExPtr server = Container(L"\\\\alpha");
    const SScanQueueElement element = ElementOf(server);
    ASSERT_EQ(driver.Scan(element, params), S_OK);
    // The alias is what follows the last backslash, \\alpha giving alpha, and the description is
    // the comment of the resource.
    EXPECT_EQ(GetISStringAttr(server, L"SDAAls"), L"alpha");
    EXPECT_EQ(GetISStringAttr(server, L"SDADesc"), L"File server");

    NestedElementArray nested;
    ASSERT_EQ(driver.ScanChildrenInfo(element, params, nested), S_OK);
    // The resource type decides the form a child takes: docs is RESOURCETYPE_DISK, the printer is
    // not.
    ASSERT_EQ(nested.size(), 2u);
    // The disk share starts a scan root of its own, read through the file system.
    EXPECT_EQ(nested[0].name, L"");
    EXPECT_EQ(nested[0].accessorCode, L"AccFS");
    ASSERT_NE(nested[0].origin, nullptr);
    EXPECT_EQ(nested[0].origin->GetKind(), kInfOriginFS);
    EXPECT_EQ(nested[0].origin->GetRootPath(), L"\\\\alpha\\docs");
    // Anything else is a further container.
    EXPECT_EQ(nested[1].name, L"printer");
    EXPECT_EQ(nested[1].accessorCode, L"");
    EXPECT_EQ(nested[1].origin, nullptr);

    const CVQISImplExPtr workgroup = Container(L"WORKGROUP");
    NestedElementArray servers;
    // The servers are RESOURCETYPE_ANY, so they are listed like the printer, by the last part of
    // their names.
    ASSERT_EQ(driver.ScanChildrenInfo(ElementOf(workgroup), params, servers), S_OK);
    ASSERT_EQ(servers.size(), 2u);
    EXPECT_EQ(servers[0].name, L"alpha");
    EXPECT_EQ(servers[1].name, L"beta");
    ASSERT_EQ(driver.Scan(ElementOf(workgroup), params), S_OK);
    EXPECT_EQ(GetISStringAttr(workgroup, L"SDAAls"), L"WORKGROUP") << "no backslash: the whole path";

    // A path ending in a backslash keeps the whole path as alias.
    const CVQISImplExPtr trailing = Container(L"\\\\alpha\\");
    // Nothing follows the last backslash here, so cutting at it would give an empty alias.
    ASSERT_EQ(driver.Scan(ElementOf(trailing), params), S_OK);
    EXPECT_EQ(GetISStringAttr(trailing, L"SDAAls"), L"\\\\alpha\\");

    const CVQISImplExPtr gone = Container(L"\\\\gamma");
    EXPECT_EQ(driver.Scan(ElementOf(gone), params), HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND));
    // A failed look-up leaves the item without an alias, so nothing looks scanned that was not
    // found.
    EXPECT_EQ(GetISStringAttr(gone, L"SDAAls"), L"");
}

TEST_F(WNetDriverTest, WithoutAProviderTheNetworkIsNotSupported)
{
    // Set here as well, so that the result does not depend on which test ran before.
    SetScanNetworkProvider(nullptr);
    const CVQISImplExPtr server = Container(L"\\\\alpha");
    NestedElementArray nested;
    // 0x80070032 is the HRESULT form of Win32 error 50, ERROR_NOT_SUPPORTED. The literal is
    // unsigned, hence the cast.
    EXPECT_EQ(driver.Scan(ElementOf(server), params), static_cast<HRESULT>(0x80070032));
    EXPECT_EQ(driver.ScanChildrenInfo(ElementOf(server), params, nested), static_cast<HRESULT>(0x80070032));
    // The reason must also be left in words in the global error record, not only as a return code.
    EXPECT_NE(CVQErrorGlobal::Snapshot().GetDescription().find(L"not supported"), std::wstring::npos);
    EXPECT_TRUE(nested.empty());

    VQAcc::CAccessorPtr accessor;
    ASSERT_TRUE(VQAcc::CAccessorFactory::Instance().CreateAccessor(VQAcc::kAccWNet, server, accessor));
    std::shared_ptr<CVQStorageI> container;
    // There is no folder to open behind a network container: its accessor refuses a parent storage
    // and still counts as a direct medium.
    EXPECT_EQ(accessor->OpenParentStorage(container), E_FAIL);
    EXPECT_TRUE(accessor->IsDirectMedium());
}
