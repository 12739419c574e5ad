#include "scan/spaces/CVQISPDSpace7ZImpl.h"
#include "scan/spaces/CVQISPDSpaceCDAImpl.h"
#include "scan/spaces/CVQISPDSpaceCHMImpl.h"
#include "scan/spaces/CVQISPDSpaceFSImpl.h"
#include "scan/spaces/CVQISPDSpaceWNetImpl.h"
#include "scan/spaces/ScanSpaces.h"
#include "testsupport/ScopedTempDir.h"
#include "testsupport/model/CAccessorTestDouble.h"
#include "testsupport/model/CISPDTestDouble.h"
#include "testsupport/model/CISTreeTestBuilder.h"
#include "testsupport/scan/CScanTaskTestDouble.h"

#include "scan/queue/ScanQueueHelpers.h"

#include "model/access/CAccessorFactory.h"
#include "model/coreobjects/CoreObjectPools.h"
#include "model/origins/CVQInfOriginFSImpl.h"
#include "model/origins/CVQInfOriginFactory.h"

#include "core/storage/CVQStorageFSImpl.h"
#include "platform/win/Win32Error.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <sys/stat.h>

using namespace VQScan;

namespace {

std::vector<std::wstring> Names(const std::vector<CVQISPDPtr>& drivers)
{
    std::vector<std::wstring> names;
    for (const CVQISPDPtr& d : drivers)
        names.emplace_back(d->GetName());
    return names;
}

// Stand-ins under the real drivers' names until the drivers land: the MP3 and archive
// drivers accept their extensions. "CHME" and "CHMF" are left out on purpose.
class ScanSpacesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        RegisterInfOriginFactories();
        RegisterTestAccessors();
        static bool registered = [] {
            const std::pair<const wchar_t*, const wchar_t*> drivers[] = {
                {L"DrvFSDirectory", nullptr}, {L"DrvFSGenericFile", nullptr}, {L"DrvMp3", L".mp3"},
                {L"7Z", L".zip"},              {L"7ZE", nullptr},             {L"7ZF", nullptr},
                {L"DrvWNet", nullptr},         {L"DrvCDARoot", nullptr},      {L"DrvCDATrack", nullptr},
            };
            for (const auto& [name, extension] : drivers) {
                auto driver = std::make_shared<CISPDTestDouble>(name, std::vector<std::pair<std::wstring, std::uint32_t>>{});
                if (extension) {
                    const std::wstring ext = extension;
                    driver->fileTest = [ext](const std::wstring& file) { return file.ends_with(ext); };
                }
                VQVerify(GetISPDPool().Register(driver));
            }
            return true;
        }();
        (void)registered;
    }

    // An element of a task for the item, with its own context holder.
    SScanQueueElement ElementOf(const CVQISPtr& item)
    {
        auto task = std::make_shared<CScanTaskTestDouble>(item);
        SetTaskIds(*task, queue, 0);
        return SScanQueueElement{task, std::make_shared<CScanCntxHolder>(), &queue};
    }

    std::vector<std::wstring> Fill(CVQISPDSpaceI& space, const SScanQueueElement& element, HRESULT expected = S_OK)
    {
        std::vector<CVQISPDPtr> drivers{nullptr};
        EXPECT_EQ(space.FillISPDArray(element, params, drivers), expected);
        return expected == S_OK ? Names(drivers) : std::vector<std::wstring>{L"<failed>"};
    }

    CScanTaskQueue queue;
    SScanParams params;
    CISTreeTestBuilder tree;
};

TEST_F(ScanSpacesTest, FileSystemSpacePicksByWhatIsOnDisk)
{
    ScopedTempDir dir;
    dir.Write("sub/song.mp3", "ID3");
    dir.Write("sub/notes.txt", "text");
    auto disc = tree.Add(0, L"", VQAcc::kAccFS);
    tree.SetOrigin(disc, CVQInfOriginFSImpl(0xABCD, 3, dir.WPath() + L"/", L"DISC"));
    auto sub = tree.Add(disc->GetID(), L"sub");

    CVQISPDSpaceFSImpl space;
    EXPECT_EQ(Fill(space, ElementOf(tree.Add(sub->GetID(), L"song.mp3"))),
              (std::vector<std::wstring>{L"DrvFSGenericFile", L"DrvMp3"}));
    EXPECT_EQ(Fill(space, ElementOf(tree.Add(sub->GetID(), L"notes.txt"))),
              (std::vector<std::wstring>{L"DrvFSGenericFile"}));
    EXPECT_EQ(Fill(space, ElementOf(sub)), (std::vector<std::wstring>{L"DrvFSDirectory"}));

    // A link to a folder is an item, not a subtree (a link to a parent would never end);
    // a FIFO or a link gets no content driver, whatever its name, as its content is never
    // read.
    std::filesystem::create_directory_symlink("..", dir.Path() / "sub" / "loop");
    std::filesystem::create_symlink("song.mp3", dir.Path() / "sub" / "link.mp3");
    ASSERT_EQ(::mkfifo((dir.Path() / "sub" / "pipe.mp3").c_str(), 0644), 0);
    for (const wchar_t* name : {L"loop", L"link.mp3", L"pipe.mp3"})
        EXPECT_EQ(Fill(space, ElementOf(tree.Add(sub->GetID(), name))), (std::vector<std::wstring>{L"DrvFSGenericFile"}))
            << qbwin::WideToUtf8(name);

    // A path that is gone fails with the system's error, left in the last-error object.
    Fill(space, ElementOf(tree.Add(sub->GetID(), L"gone.mp3")), qbwin::HResultFromErrno(ENOENT));
    EXPECT_EQ(CVQErrorGlobal::Snapshot().GetCode(), qbwin::HResultFromErrno(ENOENT));

    // A path substitution of the element moves the stored root onto where the disc is now.
    ScopedTempDir elsewhere;
    elsewhere.Write("sub/moved.mp3", "ID3");
    SScanQueueElement moved = ElementOf(tree.Add(sub->GetID(), L"moved.mp3"));
    moved.contexts->contexts.push_back(std::make_shared<CScanCntxEqualPathImpl>(dir.WPath() + L"/", elsewhere.WPath() + L"/"));
    EXPECT_EQ(Fill(space, moved), (std::vector<std::wstring>{L"DrvFSGenericFile", L"DrvMp3"}));
}

TEST_F(ScanSpacesTest, ArchiveSpacesReadTheElementFromTheParentsContainer)
{
    ScopedTempDir dir;
    dir.Write("inner.zip", "PK");
    dir.Write("readme.txt", "text");
    dir.Write("docs/a.txt", "text");
    auto archive = tree.Add(0, L"pack.7z", VQAcc::kAccFS);
    const auto element = [&](const wchar_t* name) {
        SScanQueueElement e = ElementOf(tree.Add(archive->GetID(), name, VQAcc::kAcc7Z));
        e.contexts->contexts.push_back(std::make_shared<CScanCntxContainerStorageHolderImpl>(
            nullptr, std::make_shared<CVQStorageFSImpl>(dir.WPath())));
        return e;
    };

    CVQISPDSpace7ZImpl space;
    // An archive inside the archive gets the archive driver after the element driver.
    EXPECT_EQ(Fill(space, element(L"inner.zip")), (std::vector<std::wstring>{L"7ZE", L"7Z"}));
    EXPECT_EQ(Fill(space, element(L"readme.txt")), (std::vector<std::wstring>{L"7ZE"}));
    EXPECT_EQ(Fill(space, element(L"docs")), (std::vector<std::wstring>{L"7ZF"}));
    // No element of that name, or no container context: the internal error.
    Fill(space, element(L"missing.txt"), E_FAIL);
    Fill(space, ElementOf(tree.Add(archive->GetID(), L"readme.txt")), E_FAIL);

    // A space whose driver the pool lacks fails the item with the internal error.
    CVQISPDSpaceCHMImpl chm;
    Fill(chm, element(L"readme.txt"), E_FAIL);
    EXPECT_EQ(CVQErrorGlobal::Snapshot().GetDescription(), kInternalErrorText);
}

TEST_F(ScanSpacesTest, AudioCDAndNetworkSpaces)
{
    CVQISPDSpaceCDAImpl cda;
    auto disc = tree.Add(0, L"", VQAcc::kAccCDA);
    EXPECT_EQ(Fill(cda, ElementOf(disc)), (std::vector<std::wstring>{L"DrvCDARoot"}));
    EXPECT_EQ(Fill(cda, ElementOf(tree.Add(disc->GetID(), L"Track01.cda"))), (std::vector<std::wstring>{L"DrvCDATrack"}));

    CVQISPDSpaceWNetImpl wnet;
    auto share = tree.Add(0, L"server", VQAcc::kAccWNet);
    EXPECT_EQ(Fill(wnet, ElementOf(share)), (std::vector<std::wstring>{L"DrvWNet"}));
    // No scan service ever runs on a network container.
    std::vector<CVQScanSvcPtr> services{nullptr};
    EXPECT_EQ(wnet.FillScanSvcArray(ElementOf(share), params, services), S_OK);
    EXPECT_TRUE(services.empty());
}

// A space of a chosen name, version and accessor.
class CNamedSpace : public CVQISPDSpaceBaseImpl {
public:
    CNamedSpace(const wchar_t* name, WORD version, std::wstring accessor)
        : CVQISPDSpaceBaseImpl(name, version), m_accessor(std::move(accessor))
    {
    }
    std::wstring GetAccessorName() const override { return m_accessor; }
    HRESULT FillISPDArray(const SScanQueueElement&, const SScanParams&, std::vector<CVQISPDPtr>&) override
    {
        return S_OK;
    }

private:
    std::wstring m_accessor;
};

TEST(ScanSpacePool, KeysAreNameAndVersionAndTheHighestVersionIsFound)
{
    CVQCoreObjectsPoolISPDSpaceImpl pool;
    auto fs10 = std::make_shared<CNamedSpace>(L"ISPDSpaceFS", 0x0100, L"AccFS");
    ASSERT_TRUE(pool.Register(fs10));
    EXPECT_FALSE(pool.Register(std::make_shared<CNamedSpace>(L"ISPDSpaceFS", 0x0100, L"AccOther")));
    auto fs11 = std::make_shared<CNamedSpace>(L"ISPDSpaceFS", 0x0101, L"AccFS");
    ASSERT_TRUE(pool.Register(fs11));
    ASSERT_TRUE(pool.Register(std::make_shared<CNamedSpace>(L"ISPDSpaceCDA", 0x0100, L"AccCDA")));

    EXPECT_EQ(pool.GetByName(L"ISPDSpaceFS"), fs11);
    EXPECT_EQ(pool.GetByNameVersion(L"ISPDSpaceFS", 0x0100), fs10);
    EXPECT_EQ(pool.GetByName(L"ispdspacefs"), nullptr);
    EXPECT_EQ(pool.GetCount(), 3u);
    EXPECT_EQ(pool.GetAt(1), fs11);

    // By accessor: the first in key order, so 1.0 before 1.1; an unknown code is E_FAIL.
    CVQISPDSpacePtr found;
    ASSERT_EQ(pool.FindByAccessorName(L"AccFS", found), S_OK);
    EXPECT_EQ(found, fs10);
    ASSERT_EQ(pool.FindByAccessorName(L"AccCDA", found), S_OK);
    EXPECT_EQ(std::wstring(found->GetName()), L"ISPDSpaceCDA");
    EXPECT_EQ(pool.FindByAccessorName(L"accfs", found), E_FAIL);
}

TEST(ScanSpacePool, StartUpRegistersTheFiveSpacesInOrder)
{
    RegisterScanSpaces();
    const CVQCoreObjectsPoolISPDSpaceImpl& pool = GetISPDSpacePool();
    const std::pair<const wchar_t*, const wchar_t*> expected[] = {
        {L"ISPDSpaceFS", L"AccFS"},   {L"ISPDSpaceWNet", L"AccWNet"}, {L"ISPDSpace7Z", L"Acc7Z"},
        {L"ISPDSpaceCDA", L"AccCDA"}, {L"ISPDSpaceCHM", L"AccCHM"},
    };
    ASSERT_EQ(pool.GetCount(), std::size(expected));
    for (std::size_t i = 0; i < pool.GetCount(); ++i) {
        EXPECT_EQ(std::wstring(pool.GetAt(i)->GetName()), expected[i].first);
        EXPECT_EQ(pool.GetAt(i)->GetAccessorName(), expected[i].second);
        EXPECT_EQ(pool.GetAt(i)->GetVersion(), 0x0100);
    }
    // A second registration is refused: the internal error.
    EXPECT_THROW(RegisterScanSpaces(), CVQError);
}

TEST(ScanSpaceNames, TheTableHoldsTheFiveNamesOfTheSpacesInItsOrder)
{
    // Filled before any code runs: a walker in a static initialiser sees it whole.
    static_assert(std::size(ISPDSpaceNames) == 5);
    const std::pair<const wchar_t*, std::wstring> expected[] = {
        {CVQISPDSpace7ZImpl::kName, CVQISPDSpace7ZImpl().GetName()},
        {CVQISPDSpaceFSImpl::kName, CVQISPDSpaceFSImpl().GetName()},
        {CVQISPDSpaceWNetImpl::kName, CVQISPDSpaceWNetImpl().GetName()},
        {CVQISPDSpaceCDAImpl::kName, CVQISPDSpaceCDAImpl().GetName()},
        {CVQISPDSpaceCHMImpl::kName, CVQISPDSpaceCHMImpl().GetName()},
    };
    const std::wstring literal[] = {L"ISPDSpace7Z", L"ISPDSpaceFS", L"ISPDSpaceWNet", L"ISPDSpaceCDA", L"ISPDSpaceCHM"};
    for (std::size_t i = 0; i < kISPDSpaceCount; ++i) {
        ASSERT_NE(ISPDSpaceNames[i], nullptr) << i;
        EXPECT_EQ(std::wstring(ISPDSpaceNames[i]), expected[i].first) << i;  // the space's constant
        EXPECT_EQ(std::wstring(ISPDSpaceNames[i]), expected[i].second) << i; // the name the space answers
        EXPECT_EQ(std::wstring(ISPDSpaceNames[i]), literal[i]) << i;
    }
}

} // namespace
