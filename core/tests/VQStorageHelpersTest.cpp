/*
 * Checks the helpers that reach storages and files through a path of several components, using a
 * real folder opened as the root storage. The tests compare both the returned code and what is on
 * disk afterwards, because a failed call must not leave half-made folders behind. Paths are split
 * at separators, trimmed and walked one storage at a time, and the open mode decides whether
 * absent parts are created.
 */
#include "core/storage/CVQStorageFSImpl.h"
#include "core/storage/VQStorageHelpers.h"
#include "testsupport/ScopedTempDir.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

// The HRESULT form of the Win32 "file not found" code. It is expected when the last element is
// absent; an absent storage on the way to it gives VQ_E_STG_ELEMENT_NOT_FOUND instead.
constexpr HRESULT kHelperNotFound = static_cast<HRESULT>(0x80070002u);

class StoragePaths : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(S_OK, OpenStorageFS(dir.WPath(), VQSTG_OPEN_EXISTING, root)); }

    // Asks the storage for its file-system interface, so it works for storages backed by a folder,
    // as they are here.
    std::wstring FSPath(const std::shared_ptr<CVQStorageI>& s)
    {
        std::wstring path;
        VQQueryInterface<CVQFSBindableStorageI>(s, IID_CVQFSBindableStorageI)->GetFSPath(path);
        return path;
    }

    ScopedTempDir dir;
    std::shared_ptr<CVQStorageI> root;
};

TEST(IsValidStorageElementName, Table)
{
    // What counts as a separator is up to the caller: "a\b" is valid when only "/" separates and
    // invalid once "\" does. One and two dots are refused, three are an ordinary name, and an
    // embedded NUL is refused.
    struct Case {
        std::wstring name;
        std::wstring separators;
        bool valid;
    } const cases[] = {
        {L"a", L"/", true},           {L"a\\b", L"/", true},   {L"a\\b", L"\\", false},
        {L"a/b", L"\\/", false},      {L"", L"/", false},      {L".", L"/", false},
        {L"..", L"\\", false},        {L"...", L"/", true},    {L".hidden", L"/", true},
        {L"/abs", L"/", false},       {L"\\abs", L"\\", false}, {std::wstring(L"a\0", 2), L"/", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.valid, IsValidStorageElementName(c.name, c.separators)) << c.name.size();
}

TEST_F(StoragePaths, OpenStoragePathWalksComponents)
{
    std::shared_ptr<CVQStorageI> s;
    // A path without a single component is an error even in the mode that creates, and the output
    // stays null.
    EXPECT_EQ(E_FAIL, OpenStoragePath(root, L"", VQSTG_OPEN_ALWAYS, s));
    EXPECT_EQ(E_FAIL, OpenStoragePath(root, L"//", VQSTG_OPEN_ALWAYS, s));
    EXPECT_EQ(nullptr, s);
    ASSERT_EQ(S_OK, OpenStoragePath(root, L"a/b", VQSTG_OPEN_ALWAYS, s));
    EXPECT_EQ(dir.WPath("a/b"), FSPath(s));
    // Splits into " a ", "", "b" and " "; after trimming, the empty pieces are skipped and a/b
    // remains.
    ASSERT_EQ(S_OK, OpenStoragePath(root, L" a //b/ ", VQSTG_OPEN_EXISTING, s));
    EXPECT_EQ(dir.WPath("a/b"), FSPath(s));
    EXPECT_EQ(VQ_E_STG_ELEMENT_NOT_FOUND, OpenStoragePath(root, L"a/missing/c", VQSTG_OPEN_EXISTING, s));
    // Opening existing storages must not create the absent one.
    EXPECT_FALSE(fs::exists(dir.Path() / "a/missing"));
    // A trimmed component that becomes a parent reference is refused by the storage.
    EXPECT_EQ(E_INVALIDARG, OpenStoragePath(root, L"a/ .. /x", VQSTG_OPEN_ALWAYS, s));
    EXPECT_FALSE(fs::exists(dir.Path() / "x"));
}

TEST_F(StoragePaths, ElementInfoAndDeleteByPath)
{
    dir.Write("a/b/f", "xyz");
    SElementInfoEx info;
    // An empty path names no element.
    EXPECT_EQ(E_INVALIDARG, GetElementInfoByPath(root, L"", 0, &info));
    ASSERT_EQ(S_OK, GetElementInfoByPath(root, L"a/b/f", VQSTG_INFO_SIZE, &info));
    EXPECT_EQ(L"f", info.name);
    EXPECT_EQ(3, info.size);
    // The output may be null, which makes the call a plain test for existence; it works for
    // storages as well as files.
    EXPECT_EQ(S_OK, GetElementInfoByPath(root, L"a/b", 0, nullptr));
    EXPECT_EQ(kHelperNotFound, GetElementInfoByPath(root, L"a/b/g", 0, nullptr));
    EXPECT_EQ(VQ_E_STG_ELEMENT_NOT_FOUND, GetElementInfoByPath(root, L"a/x/f", 0, nullptr));

    EXPECT_EQ(kHelperNotFound, DeleteStorageElementByPath(root, L"a/b/g"));
    EXPECT_EQ(S_OK, DeleteStorageElementByPath(root, L"a/b/f"));
    EXPECT_FALSE(fs::exists(dir.Path() / "a/b/f"));
    // Storage "a" still holds "b" at this point, so the deletion takes the whole subtree.
    EXPECT_EQ(S_OK, DeleteStorageElementByPath(root, L"a"));
    EXPECT_FALSE(fs::exists(dir.Path() / "a"));
}

TEST_F(StoragePaths, OpenFileByStoragePath)
{
    std::shared_ptr<CVQFileI> file;
    // For files an empty storage path is allowed and means the root itself, unlike in
    // OpenStoragePath.
    ASSERT_EQ(S_OK, OpenFileByStoragePath(root, L"", L"top", 3, VQSTG_CREATE_ALWAYS, file));
    EXPECT_TRUE(fs::exists(dir.Path() / "top"));
    // This mode also creates the storages p and q on the way.
    ASSERT_EQ(S_OK, OpenFileByStoragePath(root, L"p/q", L"f", 3, VQSTG_CREATE_ALWAYS, file));
    ASSERT_EQ(S_OK, file->Write("data", 4));
    // Releases the file before its content is read back from disk.
    file.reset();
    EXPECT_EQ("data", ScopedTempDir::Read(dir.Path() / "p/q/f"));
    EXPECT_EQ(VQ_E_STG_ELEMENT_NOT_FOUND, OpenFileByStoragePath(root, L"r", L"f", 1, VQSTG_OPEN_EXISTING, file));
    // Truncating needs an existing file, so even with write access the folder r is not created.
    EXPECT_EQ(VQ_E_STG_ELEMENT_NOT_FOUND,
              OpenFileByStoragePath(root, L"r", L"f", 3, VQSTG_TRUNCATE_EXISTING, file));
    EXPECT_FALSE(fs::exists(dir.Path() / "r"));
    EXPECT_EQ(S_OK, OpenFileByStoragePath(root, L"p/q", L"f", 1, VQSTG_OPEN_EXISTING, file));
}

TEST_F(StoragePaths, DeleteAllStorageElements)
{
    EXPECT_EQ(S_OK, DeleteAllStorageElements(root));
    dir.Write("a", "");
    dir.Write("d/e/f", "");
    EXPECT_EQ(S_OK, DeleteAllStorageElements(root));
    // The contents are gone, nested folders included, but the root folder itself remains.
    EXPECT_TRUE(fs::is_empty(dir.Path()));
}

} // namespace
