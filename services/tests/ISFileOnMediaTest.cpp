// Finding a catalogued item's file or folder for the open commands, from a real catalogue
// of a temporary drive.
#include "services/commands/copy/ISFileOnMedia.h"
#include "services/commands/copy/CopyFileCodes.h"

#include "testsupport/scan/ScannerFixture.h"
#include "testsupport/services/CopyTestDoubles.h"


using namespace VQCopy;

namespace {

class ISFileOnMediaTest : public CScannerFixture {
protected:
    void SetUp() override
    {
        CScannerFixture::SetUp();
        drive.Write("dir/a.txt", "a");
        std::uint64_t entry = 0;
        ASSERT_EQ(Scan({drive.WPath() + L"/"}, entry), S_OK);
        folder = Walk(Item(entry), {L"dir"});
        file = Walk(Item(entry), {L"dir", L"a.txt"});
        ASSERT_TRUE(folder && file);
    }

    std::shared_ptr<copytest::CAccessPromptDouble> access = std::make_shared<copytest::CAccessPromptDouble>();
    CVQISPtr folder;
    CVQISPtr file;
};

TEST_F(ISFileOnMediaTest, TheFileAndTheFolderThatHoldsItAreFoundOnTheirMedium)
{
    std::wstring path;
    ASSERT_TRUE(GetISFileForOpen(access, file, path));
    EXPECT_EQ(path, drive.WPath("dir/a.txt"));
    ASSERT_TRUE(GetISFolderForOpen(access, file, path));
    EXPECT_EQ(path, drive.WPath("dir"));
    ASSERT_TRUE(GetISFolderForOpen(access, folder, path));
    EXPECT_EQ(path, drive.WPath("dir"));
    EXPECT_TRUE(access->paths.empty());
}

TEST_F(ISFileOnMediaTest, AnAbsentMediumIsAskedForAndTheAnswerDecides)
{
    volumes.RemoveDrive(drive.WPath());
    std::wstring path;
    EXPECT_FALSE(GetISFolderForOpen(access, file, path));
    ASSERT_EQ(access->paths.size(), 1u);
    EXPECT_EQ(access->paths[0], drive.WPath("dir"));

    access->reachedPath = L"/somewhere/else/a.txt";
    ASSERT_TRUE(GetISFileForOpen(access, file, path));
    EXPECT_EQ(path, L"/somewhere/else/a.txt");
}

} // namespace
