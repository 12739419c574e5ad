#include "scan/base/CFSFolderListing.h"
#include "scan/drivers/fs/CVQISPDFSDirImpl.h"
#include "scan/drivers/fs/CVQISPDFSFileImpl.h"
#include "scan/base/FSItemStatus.h"
#include "scan/queue/CScanCntxContainerStorageHolderImpl.h"
#include "scan/base/SScanParams.h"
#include "scan/queue/ScanQueueHelpers.h"
#include "testsupport/scan/ScanDiscFixture.h"
#include "testsupport/model/ISAttrTestValue.h"
#include "testsupport/ScopedEnv.h"

#include "model/access/CAccessorFactory.h"
#include "model/attributes/ISAttributes.h"

#include "core/resources/VQResources.h"
#include "core/storage/CVQStorageFSImpl.h"
#include "platform/win/StrConv.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace VQScan;
namespace fs = std::filesystem;

namespace {

void SetModTime(const fs::path& path, std::time_t seconds)
{
    const timespec times[2] = {{seconds, 0}, {seconds, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0);
}

// Whether the file system of the path keeps birth times.
bool KeepsBirthTime(const fs::path& path)
{
    struct statx sx {};
    return ::statx(AT_FDCWD, path.c_str(), AT_SYMLINK_NOFOLLOW, STATX_BTIME, &sx) == 0 && (sx.stx_mask & STATX_BTIME);
}

class FSDriversTest : public CScanDiscFixture {
protected:
    CVQISPDFSFileImpl fileDriver;
    CVQISPDFSDirImpl dirDriver;
};

TEST_F(FSDriversTest, FileAttributesFromOneStatusCall)
{
    constexpr std::time_t kModified = 1600000000; // 2020-09-13, no daylight-saving change near it
    constexpr ULONGLONG kSparse = 5ull << 30;
    drive.Write("plain.txt", "hello");
    drive.Write(".hidden", "");
    drive.Write("locked.txt", "x");
    fs::permissions(drive.Path() / "locked.txt", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    fs::resize_file(drive.Write("sparse.bin", ""), kSparse);
    const struct {
        std::wstring name;
        ULONGLONG size;
        bool readOnly;
        bool hidden;
    } cases[] = {
        {L"plain.txt", 5, false, false},
        {L".hidden", 0, false, true},
        {L"locked.txt", 1, true, false},
        {L"sparse.bin", kSparse, false, false}, // beyond 4 GiB, not modulo 2^32
    };
    for (const auto& c : cases) {
        const fs::path path = drive.Path() / qbwin::WideToUtf8(c.name);
        SetModTime(path, kModified);
        auto item = tree.Add(disc->GetID(), c.name);
        ASSERT_EQ(fileDriver.Scan(ElementOf(item), params), S_OK) << path;
        EXPECT_EQ(ISAttrTestValue<CVQISAttrUInt64>(item, L"FileSize"), c.size) << path;
        EXPECT_EQ(ISAttrTestValue<CVQISAttrDate>(item, L"ModDate"), kModified) << path;
        EXPECT_EQ(ISAttrTestValue<CVQISAttrBoolean>(item, L"RdOnly"), c.readOnly) << path;
        EXPECT_EQ(ISAttrTestValue<CVQISAttrBoolean>(item, L"AHidden"), c.hidden) << path;
        // The creation date exists only where the file system keeps a birth time.
        const auto created = ISAttrTestValue<CVQISAttrDate>(item, L"CrtDate");
        EXPECT_EQ(created.has_value(), KeepsBirthTime(path)) << path;
        if (created) {
            EXPECT_GT(*created, kModified);
        }
    }
}

TEST_F(FSDriversTest, AFileThatIsGoneFailsAndWritesNothing)
{
    auto item = tree.Add(disc->GetID(), L"gone.txt");
    EXPECT_EQ(fileDriver.Scan(ElementOf(item), params), E_FAIL);
    for (const wchar_t* name : {L"FileSize", L"ModDate", L"RdOnly", L"AHidden"}) {
        CVQISAttributePtr attr;
        EXPECT_TRUE(!item->GetAttribute(name, attr) || attr->IsNull()) << name;
    }
    // A virtual item has no direct path at all.
    EXPECT_EQ(fileDriver.Scan(ElementOf(tree.Add(0, L"V", VQAcc::kAccVirt)), params), E_FAIL);
}

TEST_F(FSDriversTest, SpecialFilesAndLinksAreDescribedNeverOpened)
{
    ASSERT_EQ(::mkfifo((drive.Path() / "pipe").c_str(), 0644), 0);
    fs::create_directory(drive.Path() / "dir");
    fs::create_directory_symlink("..", drive.Path() / "dir" / "loop");
    fs::create_symlink("nowhere", drive.Path() / "dangling");

    // A FIFO nobody writes to would block an open: the status call returns at once.
    auto pipe = tree.Add(disc->GetID(), L"pipe");
    ASSERT_EQ(fileDriver.Scan(ElementOf(pipe), params), S_OK);
    EXPECT_EQ(ISAttrTestValue<CVQISAttrUInt64>(pipe, L"FileSize"), 0u);
    // Links are items of their own: the link is described, not what it leads to.
    for (const std::wstring name : {L"dir/loop", L"dangling"}) {
        auto link = ItemAt(name);
        ASSERT_EQ(fileDriver.Scan(ElementOf(link), params), S_OK) << qbwin::WideToUtf8(name);
        EXPECT_EQ(ISAttrTestValue<CVQISAttrUInt64>(link, L"FileSize"),
                  fs::read_symlink(drive.Path() / qbwin::WideToUtf8(name)).string().size());
    }
    // The folder lists the loop once, as a name; nothing below it is reached.
    NestedElementArray nested;
    ASSERT_EQ(dirDriver.ScanChildrenInfo(ElementOf(ItemAt(L"dir")), params, nested), S_OK);
    ASSERT_EQ(nested.size(), 1u);
    EXPECT_EQ(nested[0].name, L"loop");
}

TEST_F(FSDriversTest, FolderAttributesAndTheRootsIcon)
{
    constexpr std::time_t kModified = 1500000000;
    fs::create_directories(drive.Path() / ".cache");
    SetModTime(drive.Path() / ".cache", kModified);

    auto folder = tree.Add(disc->GetID(), L".cache");
    ASSERT_EQ(dirDriver.Scan(ElementOf(folder), params), S_OK);
    EXPECT_EQ(ISAttrTestValue<CVQISAttrWord>(folder, L"SDAIcon"), CVQISPDFSDirImpl::kFolderIcon);
    EXPECT_EQ(ISAttrTestValue<CVQISAttrDate>(folder, L"ModDate"), kModified);
    EXPECT_EQ(ISAttrTestValue<CVQISAttrBoolean>(folder, L"AHidden"), true);
    EXPECT_EQ(ISAttrTestValue<CVQISAttrBoolean>(folder, L"RdOnly"), false);

    // A drive root gets only its icon.
    ASSERT_EQ(dirDriver.Scan(ElementOf(disc), params), S_OK);
    EXPECT_EQ(ISAttrTestValue<CVQISAttrWord>(disc, L"SDAIcon"), CVQISPDFSDirImpl::kFolderIcon);
    EXPECT_FALSE(ISAttrTestValue<CVQISAttrDate>(disc, L"ModDate").has_value());

    EXPECT_EQ(dirDriver.GetTypeText(folder), L"Folder");
    EXPECT_TRUE(dirDriver.IsContainer());
    EXPECT_FALSE(fileDriver.IsContainer());
    EXPECT_EQ(dirDriver.GetLevel(), kISPDLevelStorage);
    EXPECT_EQ(fileDriver.GetLevel(), kISPDLevelStorage);
}

TEST_F(FSDriversTest, NestedElementsShareTheOpenFolder)
{
    const std::string oddName = "caf\xE9.txt"; // Latin-1, not UTF-8
    drive.Write("f/a.txt", "a");
    drive.Write("f/" + oddName, "four");
    fs::create_directories(drive.Path() / "f" / "sub");
    fs::create_directories(drive.Path() / "empty");

    auto folder = ItemAt(L"f");
    NestedElementArray nested;
    ASSERT_EQ(dirDriver.ScanChildrenInfo(ElementOf(folder), params, nested), S_OK);
    ASSERT_EQ(nested.size(), 3u);
    std::vector<std::string> names;
    for (const SNestedElementInfo& entry : nested) {
        names.push_back(qbwin::WideToUtf8(entry.name));
        EXPECT_EQ(entry.context, nested[0].context);
        EXPECT_TRUE(entry.accessorCode.empty());
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"a.txt", oddName, "sub"}));
    auto holder = std::dynamic_pointer_cast<CScanCntxContainerStorageHolderImpl>(nested[0].context);
    ASSERT_NE(holder, nullptr);
    VQAcc::CAccessorPtr accessor;
    std::shared_ptr<CVQStorageI> storage;
    holder->Get(&accessor, &storage);
    ASSERT_NE(accessor, nullptr);
    EXPECT_EQ(std::wstring(accessor->GetName()), VQAcc::kAccFS);
    EXPECT_TRUE(storage->GetElementInfo(L"a.txt", 0, nullptr));

    // The name that is not UTF-8 reaches its file again.
    auto odd = tree.Add(folder->GetID(), qbwin::Utf8ToWide(oddName));
    ASSERT_EQ(fileDriver.Scan(ElementOf(odd), params), S_OK);
    EXPECT_EQ(ISAttrTestValue<CVQISAttrUInt64>(odd, L"FileSize"), 4u);

    NestedElementArray none(2);
    ASSERT_EQ(dirDriver.ScanChildrenInfo(ElementOf(ItemAt(L"empty")), params, none), S_OK);
    EXPECT_TRUE(none.empty());

    // A folder that has gone is not found, is not made again, and leaves the array alone.
    NestedElementArray kept(2);
    EXPECT_EQ(dirDriver.ScanChildrenInfo(ElementOf(ItemAt(L"gone/deeper")), params, kept),
              VQ_E_STG_ELEMENT_NOT_FOUND);
    EXPECT_EQ(kept.size(), 2u);
    EXPECT_FALSE(fs::exists(drive.Path() / "gone"));
}

// A folder that is there but cannot be listed (here: no descriptor left to open it with)
// fails instead of listing nothing, so that an update keeps the children it has.
TEST_F(FSDriversTest, AFolderThatCannotBeListedFails)
{
    drive.Write("f/a.txt", "a");
    const CVQISPtr folder = ItemAt(L"f");
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &saved), 0);
    const int lowest = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    ASSERT_GE(lowest, 0);
    ::close(lowest);
    NestedElementArray nested(1);
    HRESULT hr = S_OK;
    {
        rlimit tight = saved;
        tight.rlim_cur = static_cast<rlim_t>(lowest);
        ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &tight), 0);
        hr = dirDriver.ScanChildrenInfo(ElementOf(folder), params, nested);
        ::setrlimit(RLIMIT_NOFILE, &saved);
    }
    EXPECT_EQ(hr, HRESULT_FROM_WIN32(ERROR_TOO_MANY_OPEN_FILES));
    EXPECT_EQ(nested.size(), 1u);
    NestedElementArray listed;
    ASSERT_EQ(dirDriver.ScanChildrenInfo(ElementOf(folder), params, listed), S_OK);
    EXPECT_EQ(listed.size(), 1u);
}

TEST_F(FSDriversTest, AFolderListingReadsEachEntryAsItsPathWouldBeRead)
{
    const std::string oddName = "caf\xE9.txt"; // Latin-1, not UTF-8
    drive.Write("f/a.txt", "hello");
    drive.Write("f/" + oddName, "four");
    drive.Write("f/.hidden", "");
    fs::create_directories(drive.Path() / "f" / "sub");
    fs::create_symlink(drive.Path() / "f" / "sub", drive.Path() / "f" / "link");
    ASSERT_EQ(::mkfifo((drive.Path() / "f" / "pipe").c_str(), 0600), 0);
    ::chmod((drive.Path() / "f" / "a.txt").c_str(), 0444);

    CFSFolderListing listing;
    ASSERT_EQ(CFSFolderListing::Read(drive.WPath("f") + L"/", listing), S_OK);
    EXPECT_EQ(listing.GetPath(), drive.WPath("f"));
    std::vector<std::string> names;
    for (const CFSFolderListing::SEntry& entry : listing.GetEntries()) {
        names.push_back(qbwin::WideToUtf8(entry.name));
        const std::wstring path = listing.GetEntryPath(entry.name);
        EXPECT_EQ(path, drive.WPath("f") + L"/" + entry.name);
        SFSItemStatus byPath;
        ASSERT_EQ(ReadFSItemStatus(path, byPath), S_OK) << names.back();
        ASSERT_TRUE(entry.status.has_value()) << names.back();
        EXPECT_EQ(entry.status->mode, byPath.mode) << names.back();
        EXPECT_EQ(entry.status->size, byPath.size) << names.back();
        EXPECT_EQ(entry.status->lastWriteTime, byPath.lastWriteTime) << names.back();
        EXPECT_EQ(entry.status->creationTime, byPath.creationTime) << names.back();
        EXPECT_EQ(entry.status->readOnly, byPath.readOnly) << names.back();
        EXPECT_EQ(entry.status->hidden, byPath.hidden) << names.back();
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{".hidden", "a.txt", oddName, "link", "pipe", "sub"}));

    // Each status is handed out once, and only for an entry of this folder.
    SFSItemStatus status;
    EXPECT_FALSE(listing.TakeStatus(drive.WPath("a.txt"), status));
    EXPECT_FALSE(listing.TakeStatus(drive.WPath("f/missing"), status));
    ASSERT_TRUE(listing.TakeStatus(drive.WPath("f/a.txt"), status));
    EXPECT_EQ(status.size, 5u);
    EXPECT_TRUE(status.readOnly);
    EXPECT_FALSE(listing.TakeStatus(drive.WPath("f/a.txt"), status));
    ASSERT_TRUE(listing.TakeStatus(drive.WPath("f/link"), status));
    EXPECT_TRUE(S_ISLNK(status.mode));

    // A folder that is not there, or not a folder, lists nothing and says why.
    EXPECT_EQ(CFSFolderListing::Read(drive.WPath("gone"), listing), HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND));
    EXPECT_TRUE(listing.GetEntries().empty());
    EXPECT_TRUE(FAILED(CFSFolderListing::Read(drive.WPath("f/a.txt"), listing)));
}

TEST_F(FSDriversTest, OnlyTheFolderDriverOpensAContainer)
{
    fs::create_directories(drive.Path() / "f");
    VQAcc::CAccessorPtr accessor;
    std::shared_ptr<CVQStorageI> storage;
    ASSERT_EQ(dirDriver.OpenContainerStorage(ElementOf(ItemAt(L"f")), accessor, storage), S_OK);
    ASSERT_NE(accessor, nullptr);
    std::wstring path;
    ASSERT_EQ(VQQueryInterface<CVQFSBindableStorageI>(storage, IID_CVQFSBindableStorageI)->GetFSPath(path), S_OK);
    EXPECT_EQ(path, drive.WPath("f"));
    EXPECT_EQ(dirDriver.OpenContainerStorage(ElementOf(ItemAt(L"missing")), accessor, storage),
              VQ_E_STG_ELEMENT_NOT_FOUND);
    EXPECT_FALSE(fs::exists(drive.Path() / "missing"));
    EXPECT_EQ(fileDriver.OpenContainerStorage(ElementOf(ItemAt(L"f")), accessor, storage), E_UNEXPECTED);
}

// What the C library makes of an instant's local time read back with daylight saving left to it.
LONGLONG LocalTimeReadBack(std::time_t t)
{
    std::tm local{};
    if (!::localtime_r(&t, &local))
        return t;
    local.tm_isdst = -1;
    const std::time_t back = std::mktime(&local);
    return back == static_cast<std::time_t>(-1) ? t : back;
}

TEST(FSTimeToDateValueTest, AgreesWithTheCLibraryAcrossChangesOfOffsetAndOfZone)
{
    // Every 10 minutes over three days around each change of 2024 (the hour read twice
    // included), forwards and then backwards so that remembered hours are met from both sides.
    const struct {
        const char* zone;
        std::time_t changes[2];
    } cases[] = {
        {"Europe/Berlin", {1711846800, 1729990800}},
        {"America/New_York", {1710054000, 1730613600}},
        {"Australia/Lord_Howe", {1712415600, 1728142200}}, // half-hour change
        {"UTC", {1711846800, 1729990800}},
    };
    ScopedEnv tz("TZ", std::nullopt);
    int readTwice = 0;
    for (const auto& c : cases) {
        tz.Set(std::string(c.zone));
        for (const std::time_t change : c.changes) {
            std::vector<std::time_t> instants;
            for (std::time_t t = change - 36 * 3600; t <= change + 36 * 3600; t += 600)
                instants.push_back(t + 7);
            for (int pass = 0; pass < 2; ++pass) {
                for (const std::time_t t : instants) {
                    const LONGLONG expected = LocalTimeReadBack(t);
                    readTwice += expected != t;
                    ASSERT_EQ(FSTimeToDateValue(t), expected) << c.zone << " at " << t;
                }
                std::reverse(instants.begin(), instants.end());
            }
        }
    }
    EXPECT_GT(readTwice, 0); // the sweep met local times read as another instant

    // An hour remembered in one zone is not trusted in another where the hour is read twice.
    const std::time_t londonFold = 1729990800 + 1800; // 01:30 local, after the clocks went back
    tz.Set(std::string("UTC"));
    EXPECT_EQ(FSTimeToDateValue(londonFold), londonFold);
    tz.Set(std::string("Europe/London"));
    EXPECT_EQ(FSTimeToDateValue(londonFold), LocalTimeReadBack(londonFold));
}

} // namespace
