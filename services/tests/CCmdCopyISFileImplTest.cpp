// The copy of catalogued files from real catalogues of temporary drives: what is copied
// where, the conflicts and the scopes their answers end, the item-access prompt, and the
// progress dialog's Cancel.
#include "services/commands/copy/CCmdCopyISFileImpl.h"
#include "services/commands/copy/CVQDlgCopyProgressNoUIImpl.h"
#include "services/commands/copy/CopyFileCodes.h"

#include "testsupport/database/ArchiveTestFiles.h"
#include "testsupport/scan/ScannerFixture.h"
#include "testsupport/services/CopyTestDoubles.h"

#include "scan/drivers/archives/CISPD7ZImpl.h"
#include "scan/profiles/CActiveProfile.h"

#include "model/helpers/ISAttrHelpers.h"
#include "model/helpers/ISNameHelpers.h"

#include "core/archive/CVQPropSetImpl.h"
#include "core/uicontext/CVQUICntxBaseImpl.h"

#include <filesystem>

using namespace VQCopy;
namespace fs = std::filesystem;

namespace {

class CopyISFileTest : public CScannerFixture {
protected:
    // Scans the drive folder (a drive of the volume double) and answers its disc item.
    CVQISPtr ScanDisc(const ScopedTempDir& folder)
    {
        std::uint64_t entry = 0;
        EXPECT_EQ(Scan({folder.WPath() + L"/"}, entry), S_OK);
        return Item(entry);
    }
    // Runs the copy of the items under the headless progress dialog.
    bool Copy(const std::vector<CVQISPtr>& items)
    {
        CVQISCol selection;
        for (const CVQISPtr& item : items)
            selection.Add(item);
        copy = std::make_shared<CCmdCopyISFileImpl>(selection, target.WPath(), access, &sink, 0);
        dialog = std::make_shared<CVQDlgCopyProgressNoUIImpl>(copy, std::make_shared<CVQUICntxBaseImpl>(), 0, first,
                                                              second);
        EXPECT_EQ(dialog->DoModal(), 0);
        return dialog->GetResult();
    }
    std::string Copied(const std::string& relative) const
    {
        const fs::path p = target.Path() / relative;
        return fs::exists(p) ? ScopedTempDir::Read(p) : std::string("<none>");
    }
    // Every file below the target folder, relative, in order.
    // The name a disc scanned at the folder is copied under: the folder's own name.
    static std::string DiscName(const ScopedTempDir& folder) { return folder.Path().filename().string(); }
    std::vector<std::string> TargetFiles() const
    {
        std::vector<std::string> files;
        for (const auto& entry : fs::recursive_directory_iterator(target.Path()))
            if (entry.is_regular_file())
                files.push_back(fs::relative(entry.path(), target.Path()).string());
        std::sort(files.begin(), files.end());
        return files;
    }

    copytest::CScopedNoUIFactory factory;
    ScopedTempDir target;
    copytest::CErrorSinkDouble sink;
    std::shared_ptr<copytest::CAccessPromptDouble> access = std::make_shared<copytest::CAccessPromptDouble>();
    std::shared_ptr<copytest::CProgressRecorder> first = std::make_shared<copytest::CProgressRecorder>();
    std::shared_ptr<copytest::CProgressRecorder> second = std::make_shared<copytest::CProgressRecorder>();
    std::shared_ptr<CCmdCopyISFileImpl> copy;
    std::shared_ptr<CVQDlgCopyProgressNoUIImpl> dialog;
};

TEST_F(CopyISFileTest, ADiscIsCopiedUnderItsOwnNameWithItsFoldersAndTheOverallBarReachesTheEnd)
{
    drive.Write("dir/a.txt", "A");
    drive.Write("dir/sub/b.txt", "BB");
    drive.Write("c.txt", "CCC");
    fs::create_directories(drive.Path() / "empty");
    const CVQISPtr disc = ScanDisc(drive);
    const std::string name = DiscName(drive);

    EXPECT_TRUE(Copy({disc}));

    EXPECT_EQ(TargetFiles(), (std::vector<std::string>{name + "/c.txt", name + "/dir/a.txt", name + "/dir/sub/b.txt"}));
    EXPECT_EQ(Copied(name + "/dir/sub/b.txt"), "BB");
    EXPECT_TRUE(sink.asked.empty());
    EXPECT_EQ(second->upper, 6) << "the overall bar counts the catalogued bytes";
    ASSERT_FALSE(second->positions.empty());
    EXPECT_EQ(second->positions.back(), 6);
    EXPECT_EQ(first->texts.size(), 3u) << "the file bar starts once per file";
}

TEST_F(CopyISFileTest, AFileAndItsFolderAreTwoRecordsAndAFileIsCopiedUnderItsOwnName)
{
    drive.Write("dir/a.txt", "A");
    drive.Write("dir/sub/b.txt", "B");
    const CVQISPtr disc = ScanDisc(drive);
    const CVQISPtr folder = Walk(disc, {L"dir"});
    const CVQISPtr file = Walk(disc, {L"dir", L"a.txt"});
    ASSERT_TRUE(folder && file);

    EXPECT_TRUE(Copy({folder, file, file}));

    EXPECT_EQ(TargetFiles(), (std::vector<std::string>{"a.txt", "dir/a.txt", "dir/sub/b.txt"}));
}

// A catalogue that names the disc ".." would put its files beside the target folder: each
// file is refused as a failure, and nothing is written outside the target.
TEST_F(CopyISFileTest, ANameLeadingOutOfTheTargetFolderIsRefused)
{
    drive.Write("dir/a.txt", "A");
    drive.Write("b.txt", "B");
    const CVQISPtr disc = ScanDisc(drive);
    SetISAlias(disc, L"..");
    sink.fallback = kAnswerSkip;

    EXPECT_TRUE(Copy({disc}));

    ASSERT_EQ(sink.asked.size(), 2u);
    for (const copytest::SAsked& asked : sink.asked) {
        EXPECT_EQ(asked.kind, kKindFailure);
        EXPECT_EQ(asked.hr, HRESULT_FROM_WIN32(ERROR_INVALID_NAME));
    }
    EXPECT_TRUE(TargetFiles().empty());
    // The target's parent is the shared temporary folder, which other processes change: look
    // for what the disc would have put there rather than counting its entries.
    EXPECT_FALSE(fs::exists(target.Path().parent_path() / "b.txt"));
    EXPECT_FALSE(fs::exists(target.Path().parent_path() / "dir" / "a.txt"));
}

// Two discs; the first file of the first one exists at the target. The answer to that
// conflict ends the file (Skip), the disc (Skip Disk) or the whole copy (Cancel).
TEST_F(CopyISFileTest, AnswersEndTheFileTheMediumOrTheWholeCopy)
{
    ScopedTempDir drive2;
    volumes.SetDrive({drive2.WPath(), L"DISC2", 0x5678CDEF});
    drive.Write("a.txt", "a");
    drive.Write("b.txt", "b");
    drive.Write("c.txt", "c");
    drive2.Write("x.txt", "x");
    drive2.Write("y.txt", "y");
    const CVQISPtr disc1 = ScanDisc(drive);
    const CVQISPtr disc2 = ScanDisc(drive2);
    const std::string d1 = DiscName(drive);
    const std::string d2 = DiscName(drive2);

    struct SCase {
        LONG answer;
        std::vector<std::string> copied;
    };
    const SCase cases[] = {
        {kAnswerSkip, {d1 + "/b.txt", d1 + "/c.txt", d2 + "/x.txt", d2 + "/y.txt"}},
        {kAnswerSkipDisk, {d2 + "/x.txt", d2 + "/y.txt"}},
        {kAnswerCancel, {}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.answer);
        fs::remove_all(target.Path());
        target.Write(d1 + "/a.txt", "old");
        sink.asked.clear();
        sink.answers = {c.answer};

        EXPECT_TRUE(Copy({disc1, disc2})) << "stopping is no failure";

        ASSERT_EQ(sink.asked.size(), 1u);
        EXPECT_EQ(sink.asked[0].kind, kKindExists);
        EXPECT_EQ(sink.asked[0].source, drive.WPath("a.txt"));
        EXPECT_EQ(Copied(d1 + "/a.txt"), "old");
        std::vector<std::string> files = TargetFiles();
        std::erase(files, d1 + "/a.txt");
        std::vector<std::string> expected = c.copied;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(files, expected);
    }
}

TEST_F(CopyISFileTest, TheDialogsCancelStopsTheRunningFileWithinOneCallbackAndLeavesNoFile)
{
    drive.Write("big.bin", std::string(16 << 20, 'b'));
    drive.Write("c.txt", "c");
    const CVQISPtr disc = ScanDisc(drive);
    std::size_t atCancel = 0;
    first->onPos = [&](LONG pos) {
        if (pos > 0 && atCancel == 0) {
            atCancel = first->positions.size();
            dialog->Cancel();
        }
    };

    EXPECT_TRUE(Copy({disc}));

    ASSERT_GT(atCancel, 0u);
    EXPECT_LE(first->positions.size(), atCancel + 2) << "one more chunk, then the end of the file's range";
    EXPECT_TRUE(TargetFiles().empty()) << "neither the big file, nor its temporary, nor the next file";
    EXPECT_TRUE(sink.asked.empty());
}

TEST_F(CopyISFileTest, AMediumNotPresentIsAskedForAndItsAnswerEndsTheFileOrTheMedium)
{
    drive.Write("a.txt", "a");
    drive.Write("b.txt", "b");
    const CVQISPtr disc = ScanDisc(drive);
    const std::wstring discName = GetISDisplayName(disc);
    volumes.RemoveDrive(drive.WPath());

    struct SCase {
        int endCode;
        std::size_t prompts;
    };
    for (const SCase& c : {SCase{kButtonSkip, 2}, SCase{kButtonSkipDisk, 1}, SCase{kButtonCancel, 1}}) {
        SCOPED_TRACE(c.endCode);
        access->paths.clear();
        access->endCode = c.endCode;
        EXPECT_TRUE(Copy({disc}));
        EXPECT_EQ(access->paths.size(), c.prompts);
        EXPECT_EQ(access->paths.front(), drive.WPath("a.txt"));
        EXPECT_EQ(access->displayNames.front(), discName);
        EXPECT_TRUE(TargetFiles().empty());
    }
}

TEST_F(CopyISFileTest, ADiscNowInAnotherDriveIsFoundThereWithoutAPrompt)
{
    drive.Write("dir/a.txt", "from the first drive");
    const CVQISPtr disc = ScanDisc(drive);
    const std::string name = DiscName(drive);
    ScopedTempDir other;
    other.Write("dir/a.txt", "from the other drive");
    volumes.RemoveDrive(drive.WPath());
    volumes.SetDrive({other.WPath(), L"DISC", 0x1234ABCD});

    EXPECT_TRUE(Copy({disc}));

    EXPECT_TRUE(access->paths.empty());
    ASSERT_EQ(first->texts.size(), 1u);
    EXPECT_EQ(first->texts[0], other.WPath("dir/a.txt"));
    EXPECT_EQ(Copied(name + "/dir/a.txt"), "from the other drive");
}

// A folder made in the catalogue stands for the discs it holds.
TEST_F(CopyISFileTest, AFolderOfTheCatalogueIsCopiedAsTheDiscsItHolds)
{
    drive.Write("dir/a.txt", "A");
    const CVQISPtr disc = ScanDisc(drive);
    ASSERT_NE(disc, nullptr);

    EXPECT_TRUE(Copy({Item(rootId)}));

    EXPECT_EQ(TargetFiles(), std::vector<std::string>{DiscName(drive) + "/dir/a.txt"});
}

// Members of a zip are read through it: a folder of the archive, one member, the archive
// itself (its members then go with it); a member whose archive is gone from the medium is
// a failure the user is told of, never nothing.
TEST_F(CopyISFileTest, MembersOfAnArchiveAreReadThroughItOrTheUserIsToldWhyNot)
{
    // The profile reads zips as item trees.
    auto profile = std::make_shared<VQScan::CProfile>();
    profile->CopyFrom(*profiles.GetDefaultProfile());
    VQScan::SServiceEntry entry;
    ASSERT_TRUE(profile->FindServiceEntry(L"7Z", entry));
    auto options = std::make_shared<CVQPropSetImpl>();
    options->SetValue(VQScan::CISPD7ZImpl::kOptTypes, PropValue(std::wstring(L"zip")));
    entry.options = options;
    profile->AddServiceEntry(L"", entry);
    params.profile = std::make_shared<VQScan::CActiveProfile>(profile);
    const std::string zip = qbtest::BuildArchive(qbtest::EArchiveFormat::Zip,
                                                 {{"in/", "", true}, {"in/x.txt", "xx"}, {"y.txt", "yyy"}});
    drive.Write("pack.zip", zip);
    const CVQISPtr disc = ScanDisc(drive);
    const CVQISPtr archive = Walk(disc, {L"pack.zip"});
    const CVQISPtr folder = Walk(disc, {L"pack.zip", L"in"});
    const CVQISPtr member = Walk(disc, {L"pack.zip", L"y.txt"});
    ASSERT_TRUE(archive && folder && member);

    struct Case {
        const char* what;
        CVQISPtr item;
        std::vector<std::string> files;
    };
    const Case cases[] = {
        {"a folder of the archive", folder, {"in/x.txt"}},
        {"a member", member, {"y.txt"}},
        {"the archive", archive, {"pack.zip"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(target.Path());
        fs::create_directories(target.Path());
        sink.asked.clear();
        EXPECT_TRUE(Copy({c.item}));
        EXPECT_TRUE(sink.asked.empty()) << std::hex << (sink.asked.empty() ? 0 : sink.asked[0].hr);
        EXPECT_EQ(TargetFiles(), c.files);
    }
    EXPECT_EQ(Copied("in/x.txt"), "<none>");
    EXPECT_EQ(Copied("pack.zip"), zip);

    // The archive is gone from the medium: the member's copy fails, and the user is told.
    fs::remove_all(target.Path());
    fs::create_directories(target.Path());
    fs::remove(drive.Path() / "pack.zip");
    sink.asked.clear();
    sink.fallback = kAnswerSkip;
    EXPECT_TRUE(Copy({member}));
    ASSERT_EQ(sink.asked.size(), 1u);
    EXPECT_EQ(sink.asked[0].kind, kKindFailure);
    EXPECT_EQ(sink.asked[0].hr, HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(sink.asked[0].source, drive.WPath("pack.zip") + L"/y.txt") << "the member as the user knows it";
    EXPECT_TRUE(TargetFiles().empty());
}

TEST_F(CopyISFileTest, AnEmptySelectionCopiesNothingAndSucceeds)
{
    EXPECT_TRUE(Copy({}));
    EXPECT_TRUE(TargetFiles().empty());
    EXPECT_TRUE(second->positions.empty());
}

} // namespace
