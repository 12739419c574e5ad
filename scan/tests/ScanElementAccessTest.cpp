/*
 * Runs the helpers that turn a queue element into a path, a status, a container or an open file,
 * mostly against real files in a temporary drive folder. A test hangs items below the fixture's
 * disc, wraps them with ElementOf and compares the answers with what it wrote. Contexts pushed
 * onto an element change the route: an equal-path context moves the path to another mount point,
 * and a container context supplies an open folder and perhaps its listing. Several tests change
 * the disk between two calls, so the order of writes and reads decides which value is expected.
 */
#include "scan/access/CScanElementItemSource.h"
#include "scan/access/ScanElementAccess.h"
#include "scan/accessors/CAccessorVirtImpl.h"
#include "scan/accessors/ScanAccessors.h"
#include "scan/base/CFSFolderListing.h"
#include "scan/drivers/fs/CVQISPDFSDirImpl.h"
#include "scan/drivers/fs/CVQISPDFSFileImpl.h"
#include "scan/queue/ScanQueueHelpers.h"
#include "testsupport/scan/ScanDiscFixture.h"

#include "model/access/CAccessorFactory.h"

#include "core/files/CVQFileMemImpl.h"
#include "core/files/VQFileHelpers.h"
#include "core/storage/CVQStorageFSImpl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

using namespace VQScan;

namespace {

using ScanElementAccessTest = CScanDiscFixture;

TEST_F(ScanElementAccessTest, FullPathFollowsThePathSubstitution)
{
    // The test writes neither the folder nor the file: the full path is built from the tree and
    // the disc's place, without needing them on disk.
    auto file = tree.Add(tree.Add(disc->GetID(), L"a")->GetID(), L"b.txt");
    std::wstring path;
    VQAcc::CAccessorPtr accessor;
    ASSERT_EQ(GetISFullPath(ElementOf(file), &accessor, path), S_OK);
    EXPECT_EQ(path, drive.WPath("a/b.txt"));
    ASSERT_NE(accessor, nullptr);
    EXPECT_EQ(std::wstring(accessor->GetName()), VQAcc::kAccFS);

    // The disc is now at another mount point: the path and the processor move there.
    ScopedTempDir now;
    SScanQueueElement moved = ElementOf(file);
    // Both prefixes end in a slash, so only whole folder names match: drive/a/b.txt loses drive/
    // and gains now/, which gives now/a/b.txt.
    moved.contexts->contexts.push_back(std::make_shared<CScanCntxEqualPathImpl>(drive.WPath() + L"/", now.WPath() + L"/"));
    ASSERT_EQ(GetISFullPathDirect(moved, nullptr, path), S_OK);
    EXPECT_EQ(path, now.WPath("a/b.txt"));
    std::wstring processed = drive.WPath("x");
    ASSERT_EQ(GetPathProcessor(moved)->Process(processed), S_OK);
    EXPECT_EQ(processed, now.WPath("x"));
    processed = L"/unchanged";
    // An element without an equal-path context still gets a processor, one that succeeds and
    // leaves the path alone. Callers need no null check for this case.
    ASSERT_EQ(GetPathProcessor(ElementOf(file))->Process(processed), S_OK);
    EXPECT_EQ(processed, L"/unchanged");

    // A virtual folder has no path at all, and nothing reaches it directly.
    auto folder = tree.Add(0, L"Virtual", VQAcc::kAccVirt);
    // A marker value, to show that the failing call leaves the caller's path untouched.
    path = L"kept";
    EXPECT_EQ(GetISFullPathDirect(ElementOf(folder), nullptr, path), E_FAIL);
    EXPECT_EQ(path, L"kept");
    // An element without an item fails without throwing.
    EXPECT_EQ(GetISFullPath(ElementOf(nullptr), nullptr, path), E_FAIL);
}

TEST_F(ScanElementAccessTest, AKeptStatusIsTakenOnceForItsPathThenTheDiskIsReadAgain)
{
    drive.Write("a.txt", "hello");
    drive.Write("b.txt", "b");
    // All calls below use this one element, because a status kept by one call is looked for by the
    // next.
    const SScanQueueElement element = ElementOf(tree.Add(disc->GetID(), L"a.txt"));
    std::wstring path;
    ASSERT_EQ(GetISFullPath(element, nullptr, path), S_OK);
    SFSItemStatus status;
    ASSERT_EQ(ReadAndKeepScanElementStatus(element, path, status), S_OK);
    EXPECT_EQ(status.size, 5u);

    // From here the kept size (5) and the size on disk (11) differ, so each later answer shows
    // where it came from.
    drive.Write("a.txt", "longer text");
    // Another path never gets the kept status.
    ASSERT_EQ(TakeScanElementStatus(element, drive.WPath("b.txt"), status), S_OK);
    // One byte is the size of b.txt, read from disk. Asking for another path does not use up the
    // status of a.txt either: the next call still gets 5.
    EXPECT_EQ(status.size, 1u);
    ASSERT_EQ(TakeScanElementStatus(element, path, status), S_OK);
    EXPECT_EQ(status.size, 5u);
    // Taken: a step tried again sees the disk as it is now.
    ASSERT_EQ(TakeScanElementStatus(element, path, status), S_OK);
    EXPECT_EQ(status.size, 11u);
    // A failed read answers the system's error and drops what was kept before.
    ASSERT_EQ(ReadAndKeepScanElementStatus(element, path, status), S_OK);
    // The status kept just now says 11 bytes and the disk now says 1. If the failed read below
    // left the old status in place, the last call would answer 11.
    drive.Write("a.txt", "x");
    EXPECT_EQ(ReadAndKeepScanElementStatus(element, drive.WPath("gone"), status),
              HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND));
    ASSERT_EQ(TakeScanElementStatus(element, path, status), S_OK);
    EXPECT_EQ(status.size, 1u);
}

TEST_F(ScanElementAccessTest, AChildOfAListedFolderTakesItsPathAndStatusFromTheListing)
{
    drive.Write("f/a.txt", "hello");
    auto folder = tree.Add(disc->GetID(), L"f");
    auto listing = std::make_shared<CFSFolderListing>();
    // The listing has to be read before the writes below. It records a.txt with 5 bytes and knows
    // nothing of b.txt.
    ASSERT_EQ(CFSFolderListing::Read(drive.WPath("f"), *listing), S_OK);
    std::shared_ptr<CVQStorageI> held;
    ASSERT_EQ(OpenStorageFS(drive.WPath("f"), VQSTG_OPEN_EXISTING, held), S_OK);
    // The holder has a folder and a listing but no accessor, so an accessor returned for a child
    // cannot have come from it.
    const auto context = std::make_shared<CScanCntxContainerStorageHolderImpl>(nullptr, held, listing);
    // Gives every item an element of its own, while all of them share the one context and
    // therefore the one listing.
    const auto inFolder = [&](const CVQISPtr& item) {
        SScanQueueElement element = ElementOf(item);
        element.contexts->contexts.push_back(context);
        return element;
    };
    drive.Write("f/a.txt", "longer text");
    drive.Write("f/b.txt", "b");

    // The path is the folder's and the name; the accessor is the item's own.
    const SScanQueueElement listed = inFolder(tree.Add(folder->GetID(), L"a.txt"));
    std::wstring path;
    VQAcc::CAccessorPtr accessor;
    ASSERT_EQ(GetISFullPathDirect(listed, &accessor, path), S_OK);
    EXPECT_EQ(path, drive.WPath("f/a.txt"));
    ASSERT_NE(accessor, nullptr);
    EXPECT_EQ(std::wstring(accessor->GetName()), VQAcc::kAccFS);
    // The status is the one listed, once; the step tried again reads the disk.
    SFSItemStatus status;
    ASSERT_EQ(ReadAndKeepScanElementStatus(listed, path, status), S_OK);
    EXPECT_EQ(status.size, 5u);
    // The same call again: the listed 5 bytes were used up by the first one, so this reads the 11
    // bytes now on disk.
    ASSERT_EQ(ReadAndKeepScanElementStatus(listed, path, status), S_OK);
    EXPECT_EQ(status.size, 11u);

    // A name made after the listing, an item with an accessor of its own and a moved disc
    // are found by walking their path.
    const SScanQueueElement later = inFolder(tree.Add(folder->GetID(), L"b.txt"));
    ASSERT_EQ(GetISFullPathDirect(later, nullptr, path), S_OK);
    EXPECT_EQ(path, drive.WPath("f/b.txt"));
    ASSERT_EQ(ReadAndKeepScanElementStatus(later, path, status), S_OK);
    EXPECT_EQ(status.size, 1u);
    // The name a.txt is in the listing, yet the item's own virtual accessor wins and the path
    // request fails. Matching by name alone would wrongly return a disk path.
    const SScanQueueElement virt = inFolder(tree.Add(folder->GetID(), L"a.txt", VQAcc::kAccVirt));
    EXPECT_EQ(GetISFullPathDirect(virt, nullptr, path), E_FAIL);
    ScopedTempDir now;
    SScanQueueElement moved = inFolder(tree.Add(folder->GetID(), L"a.txt"));
    moved.contexts->contexts.push_back(std::make_shared<CScanCntxEqualPathImpl>(drive.WPath() + L"/", now.WPath() + L"/"));
    ASSERT_EQ(GetISFullPathDirect(moved, nullptr, path), S_OK);
    // Nothing was written below the new mount point, so the listing cannot have supplied this path
    // and its existence is not checked.
    EXPECT_EQ(path, now.WPath("f/a.txt"));
}

TEST_F(ScanElementAccessTest, ContainerOfARootIsTheRootItselfElseTheParentFolder)
{
    drive.Write("a/b.txt", "hello");
    VQAcc::CAccessorPtr accessor;
    std::shared_ptr<CVQStorageI> storage;
    std::wstring path;

    // This is a success code other than S_OK: the storage is the item itself, not its parent. A
    // caller that tests only for S_OK would take it for a failure.
    EXPECT_EQ(OpenScanContainer(ElementOf(disc), accessor, storage), VQ_S_ACC_STORAGE_IS_ITEM);
    ASSERT_NE(accessor, nullptr);
    // The accessor filled in by OpenScanContainer is passed on here, so the container has to be
    // opened first. The root's path keeps its closing slash.
    ASSERT_EQ(BindScanItemToDisk(ElementOf(disc), accessor, path), S_OK);
    EXPECT_EQ(path, drive.WPath() + L"/");

    auto a = tree.Add(disc->GetID(), L"a");
    auto file = tree.Add(a->GetID(), L"b.txt");
    EXPECT_EQ(OpenScanContainer(ElementOf(file), accessor, storage), S_OK);
    // Finding b.txt by its bare name shows that the opened storage is folder a, not the disc root.
    EXPECT_TRUE(storage->GetElementInfo(L"b.txt", 0, nullptr));
    ASSERT_EQ(BindScanItemToDisk(ElementOf(file), accessor, path), S_OK);
    EXPECT_EQ(path, drive.WPath("a/b.txt"));

    std::shared_ptr<CVQFileI> opened;
    ASSERT_EQ(OpenScanItemFile(ElementOf(file), accessor, opened), S_OK);
    LONGLONG size = 0;
    ASSERT_EQ(opened->GetSize(size), S_OK);
    EXPECT_EQ(size, 5);

    // A folder that has gone is "not found" and is never made again: a scan does not write.
    auto gone = tree.Add(tree.Add(disc->GetID(), L"gone")->GetID(), L"c.txt");
    // Clears the accessor left from the calls above; otherwise the null check after the failure
    // would look at an old value.
    accessor.reset();
    EXPECT_EQ(OpenScanContainer(ElementOf(gone), accessor, storage), VQ_E_STG_ELEMENT_NOT_FOUND);
    EXPECT_EQ(accessor, nullptr);
    EXPECT_FALSE(std::filesystem::exists(drive.Path() / "gone"));

    // Virtual folders have no container.
    EXPECT_EQ(OpenScanContainer(ElementOf(tree.Add(0, L"V", VQAcc::kAccVirt)), accessor, storage), E_UNEXPECTED);
}

TEST_F(ScanElementAccessTest, AContainerContextIsUsedBeforeTheAccessor)
{
    drive.Write("elsewhere/b.txt", "from the context");
    auto file = tree.Add(tree.Add(disc->GetID(), L"a")->GetID(), L"b.txt"); // "a" is not on disk
    SScanQueueElement element = ElementOf(file);
    std::shared_ptr<CVQStorageI> held;
    ASSERT_EQ(OpenStorageFS(drive.WPath("elsewhere"), VQSTG_OPEN_EXISTING, held), S_OK);
    // A virtual accessor cannot open a parent storage itself, so success below can only come from
    // the folder held by the context.
    auto heldAccessor = std::make_shared<VQAcc::CAccessorVirtImpl>();
    element.contexts->contexts.push_back(std::make_shared<CScanCntxContainerStorageHolderImpl>(heldAccessor, held));

    VQAcc::CAccessorPtr accessor;
    std::shared_ptr<CVQStorageI> storage;
    ASSERT_EQ(GetScanContainer(element, accessor, storage), S_OK);
    // Compares pointers: the held storage is handed out as it is, not opened a second time.
    EXPECT_EQ(storage, held);
    EXPECT_EQ(accessor, heldAccessor);
    std::wstring path;
    ASSERT_EQ(GetScanItemDiskPath(element, accessor, path), S_OK);
    // The path is the held folder plus the item's name. The tree alone would have given a/b.txt.
    EXPECT_EQ(path, drive.WPath("elsewhere/b.txt"));
    // Without the context the accessor is asked, and "a" is not there.
    EXPECT_EQ(GetScanItemDiskPath(ElementOf(file), accessor, path), VQ_E_STG_ELEMENT_NOT_FOUND);
}

TEST_F(ScanElementAccessTest, OnlyADirectFileHasAFileDiskPath)
{
    drive.Write("docs/a.txt", "x");
    auto folder = tree.Add(disc->GetID(), L"docs");
    auto file = tree.Add(folder->GetID(), L"a.txt");
    // The folder gets the directory object and the file gets the file object; the two calls below
    // differ in this kind, since both items exist on disk.
    ASSERT_EQ(AttachISPD(*folder, std::make_shared<CVQISPDFSDirImpl>()), S_OK);
    ASSERT_EQ(AttachISPD(*file, std::make_shared<CVQISPDFSFileImpl>()), S_OK);

    VQAcc::CAccessorPtr accessor;
    std::wstring path;
    // The answer is "not applicable" rather than "not found", so a caller can tell a wrong kind of
    // item from a missing one.
    EXPECT_EQ(GetScanFileDiskPath(ElementOf(folder), accessor, path), VQ_E_SCAN_STEP_NOT_APPLICABLE);
    ASSERT_EQ(GetScanFileDiskPath(ElementOf(file), accessor, path), S_OK);
    EXPECT_EQ(path, drive.WPath("docs/a.txt"));
}

TEST_F(ScanElementAccessTest, NestedNamesFollowTheListing)
{
    drive.Write("f/one", "");
    drive.Write("f/two", "");
    std::filesystem::create_directories(drive.Path() / "f" / "sub");
    std::shared_ptr<CVQStorageI> storage;
    ASSERT_EQ(OpenStorageFS(drive.WPath("f"), VQSTG_OPEN_EXISTING, storage), S_OK);
    // Starts with seven entries, one of them stale, to show that the array is replaced and not
    // added to: exactly three names may remain.
    NestedElementArray nested(7);
    nested[0].accessorCode = L"stale";
    ASSERT_EQ(FillNestedNames(storage, nested), S_OK);
    std::vector<std::wstring> names;
    for (const SNestedElementInfo& entry : nested) {
        names.push_back(entry.name);
        EXPECT_TRUE(entry.accessorCode.empty());
        EXPECT_EQ(entry.context, nullptr);
    }
    // A directory is listed in no fixed order, so the names are sorted before the comparison.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::wstring>{L"one", L"sub", L"two"}));
    EXPECT_EQ(FillNestedNames(nullptr, nested), E_FAIL);
}

TEST_F(ScanElementAccessTest, SmallFilesUpToTenMebibytesAreCachedInMemory)
{
    const struct {
        // The limit itself is still cached and one byte more is not.
        LONGLONG size;
        bool cached;
    } cases[] = {{0, true}, {kSmallFileCacheLimit, true}, {kSmallFileCacheLimit + 1, false}};
    for (const auto& c : cases) {
        const auto p = drive.Path() / ("f" + std::to_string(c.size));
        // Sets the length directly, so that a file of the limit's size needs no buffer of that
        // size here.
        std::filesystem::resize_file(drive.Write(p.filename().string(), ""), static_cast<std::uintmax_t>(c.size));
        {
            // Opening with the in flag keeps the present contents; a plain ofstream would cut the
            // file to nothing. The temporary stream is closed at the end of the statement, so the
            // four bytes are written before the file is opened for reading.
            std::ofstream(p, std::ios::binary | std::ios::in) << "head";
        }
        std::shared_ptr<CVQFileI> file;
        ASSERT_EQ(OpenFSFileForRead(qbwin::Utf8ToWide(p.string()), file), S_OK);
        // Copying from the current position would lose the first two bytes and begin with "ad".
        file->Seek(2, FILE_BEGIN); // read from the start whatever the position
        std::shared_ptr<CVQFileI> out;
        ASSERT_EQ(CacheSmallFile(file, out), S_OK) << c.size;
        EXPECT_EQ(std::dynamic_pointer_cast<CVQFileMemImpl>(out) != nullptr, c.cached) << c.size;
        EXPECT_EQ(out == file, !c.cached) << c.size;
        LONGLONG size = 0;
        ASSERT_EQ(out->GetSize(size), S_OK);
        // Writing "head" lengthens the zero-size file to 4 bytes; the larger ones keep their
        // length.
        EXPECT_EQ(size, std::max<LONGLONG>(c.size, 4));
        if (c.cached) {
            char head[4] = {};
            DWORD read = 0;
            ASSERT_EQ(out->Read(head, 4, &read), S_OK);
            EXPECT_EQ(std::string(head, read), "head");
        }
    }
}

TEST_F(ScanElementAccessTest, TheItemSourceAnswersForTheElement)
{
    drive.Write("docs/a.txt", "hello");
    auto folder = tree.Add(disc->GetID(), L"docs");
    auto file = tree.Add(folder->GetID(), L"a.txt");
    ASSERT_EQ(AttachISPD(*folder, std::make_shared<CVQISPDFSDirImpl>()), S_OK);
    ASSERT_EQ(AttachISPD(*file, std::make_shared<CVQISPDFSFileImpl>()), S_OK);

    const SScanQueueElement element = ElementOf(file);
    const CScanElementItemSource source(element);
    EXPECT_EQ(source.GetItem(), file);
    EXPECT_FALSE(source.IsContainer());
    std::wstring path;
    ASSERT_EQ(source.GetFullPath(path), S_OK);
    EXPECT_EQ(path, drive.WPath("docs/a.txt"));
    ASSERT_EQ(source.GetFileDiskPath(path), S_OK);
    EXPECT_EQ(path, drive.WPath("docs/a.txt"));
    std::shared_ptr<void> holder;
    // Emptied because the previous call left the same path here, which would hide a call that sets
    // nothing.
    path.clear();
    ASSERT_EQ(source.GetDiskPath(path, holder), S_OK);
    EXPECT_EQ(path, drive.WPath("docs/a.txt"));
    // The holder has no visible type: the caller only keeps it and learns nothing about what it
    // owns.
    EXPECT_NE(holder, nullptr);

    CVQFilePtr opened;
    holder.reset();
    ASSERT_EQ(source.OpenFile(opened, holder), S_OK);
    ASSERT_NE(opened, nullptr);
    EXPECT_NE(holder, nullptr);
    // The buffer is larger than the file, so the count returned by Read, 5, gives the length of
    // the text.
    char text[8] = {};
    DWORD read = 0;
    ASSERT_EQ(opened->Read(text, sizeof text, &read), S_OK);
    EXPECT_EQ(std::string(text, read), "hello");

    // A folder is a container and has no file disk path.
    const SScanQueueElement folderElement = ElementOf(folder);
    const CScanElementItemSource folderSource(folderElement);
    EXPECT_TRUE(folderSource.IsContainer());
    EXPECT_EQ(folderSource.GetFileDiskPath(path), VQ_E_SCAN_STEP_NOT_APPLICABLE);

    // A file that has gone fails to open and hands out nothing.
    auto gone = tree.Add(folder->GetID(), L"gone.txt");
    const SScanQueueElement goneElement = ElementOf(gone);
    opened.reset();
    holder.reset();
    // Only failure is required here, not a particular code. The temporary source lives until the
    // end of this statement.
    EXPECT_TRUE(FAILED(CScanElementItemSource(goneElement).OpenFile(opened, holder)));
    EXPECT_EQ(opened, nullptr);
    EXPECT_EQ(holder, nullptr);

    // An element without an item answers no item and fails every request without throwing.
    const SScanQueueElement empty = ElementOf(nullptr);
    const CScanElementItemSource none(empty);
    EXPECT_EQ(none.GetItem(), nullptr);
    EXPECT_FALSE(none.IsContainer());
    EXPECT_TRUE(FAILED(none.GetFullPath(path)));
    EXPECT_TRUE(FAILED(none.OpenFile(opened, holder)));
    EXPECT_TRUE(FAILED(none.GetDiskPath(path, holder)));
}

} // namespace
