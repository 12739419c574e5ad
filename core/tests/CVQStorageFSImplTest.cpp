#include "core/storage/CVQStorageFSImpl.h"
#include "core/storage/VQStorageHelpers.h"
#include "testsupport/ScopedTempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <fcntl.h>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

constexpr HRESULT kStorageNotFound = static_cast<HRESULT>(0x80070002u);
constexpr HRESULT kFileExists = static_cast<HRESULT>(0x80070050u);
constexpr HRESULT kAlreadyExists = static_cast<HRESULT>(0x800700B7u);

class FolderStorage : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(S_OK, OpenStorageFS(dir.WPath(), VQSTG_OPEN_EXISTING, stg)); }

    std::set<std::wstring> Names()
    {
        SElementInfoExList list;
        stg->GetElementsInfo(0, list);
        std::set<std::wstring> names;
        for (const auto& e : list)
            names.insert(e.name);
        return names;
    }

    ScopedTempDir dir;
    std::shared_ptr<CVQStorageI> stg;
};

TEST_F(FolderStorage, CreateFileDispositionTable)
{
    struct Case {
        DWORD disposition;
        bool exists;
        HRESULT expected;
        const char* contentAfter;
    } const cases[] = {
        {VQSTG_CREATE_ALWAYS, true, S_OK, ""},      {VQSTG_CREATE_ALWAYS, false, S_OK, ""},
        {VQSTG_CREATE_NEW, true, kFileExists, "old"}, {VQSTG_CREATE_NEW, false, S_OK, ""},
        {VQSTG_OPEN_ALWAYS, true, S_OK, "old"},     {VQSTG_OPEN_ALWAYS, false, S_OK, ""},
        {VQSTG_OPEN_EXISTING, true, S_OK, "old"},   {VQSTG_OPEN_EXISTING, false, kStorageNotFound, nullptr},
        {VQSTG_TRUNCATE_EXISTING, true, S_OK, ""},  {VQSTG_TRUNCATE_EXISTING, false, kStorageNotFound, nullptr},
        {6, true, E_INVALIDARG, "old"},             {6, false, E_INVALIDARG, nullptr},
        {0, false, E_INVALIDARG, nullptr},
    };
    for (const Case& c : cases) {
        fs::remove(dir.Path() / "f");
        if (c.exists)
            dir.Write("f", "old");
        std::shared_ptr<CVQFileI> file;
        const HRESULT hr = stg->CreateFile(L"f", VQSTG_ACCESS_READ | VQSTG_ACCESS_WRITE, c.disposition, file);
        EXPECT_EQ(c.expected, hr) << "disposition " << c.disposition << " exists " << c.exists;
        EXPECT_EQ(SUCCEEDED(hr), file != nullptr);
        file.reset();
        EXPECT_EQ(c.contentAfter != nullptr, fs::exists(dir.Path() / "f")) << c.disposition;
        if (c.contentAfter && fs::exists(dir.Path() / "f")) {
            EXPECT_EQ(c.contentAfter, ScopedTempDir::Read(dir.Path() / "f")) << c.disposition;
        }
    }
}

TEST_F(FolderStorage, AccessBitsDecideWhatTheFileAllows)
{
    dir.Write("f", "abc");
    std::shared_ptr<CVQFileI> file;
    ASSERT_EQ(S_OK, stg->CreateFile(L"f", VQSTG_ACCESS_READ, VQSTG_OPEN_EXISTING, file));
    EXPECT_TRUE(FAILED(file->Write("x", 1)));
    ASSERT_EQ(S_OK, stg->CreateFile(L"f", VQSTG_ACCESS_WRITE, VQSTG_OPEN_EXISTING, file));
    char c;
    DWORD n;
    EXPECT_TRUE(FAILED(file->Read(&c, 1, &n)));
    EXPECT_EQ(S_OK, file->Write("x", 1));
}

TEST_F(FolderStorage, HostileNamesAreRefusedEverywhere)
{
    fs::create_directory(dir.Path() / "sub");
    dir.Write("sub/victim", "keep");
    std::shared_ptr<CVQStorageI> sub;
    ASSERT_EQ(S_OK, stg->CreateStorage(L"sub", VQSTG_OPEN_EXISTING, sub));
    const std::wstring hostile[] = {L"", L".", L"..", L"../victim", L"a/b", L"/etc", L"/",
                                    std::wstring(L"x\0y", 3)};
    for (const std::wstring& name : hostile) {
        std::shared_ptr<CVQFileI> file;
        std::shared_ptr<CVQStorageI> storage;
        std::wstring path;
        EXPECT_EQ(E_INVALIDARG, sub->CreateFile(name, 3, VQSTG_CREATE_ALWAYS, file));
        EXPECT_EQ(E_INVALIDARG, sub->CreateStorage(name, VQSTG_OPEN_ALWAYS, storage));
        EXPECT_EQ(E_INVALIDARG, sub->DeleteElement(name));
        EXPECT_EQ(E_INVALIDARG, sub->RenameElement(L"victim", name));
        EXPECT_EQ(E_INVALIDARG, sub->RenameElement(name, L"renamed"));
        EXPECT_FALSE(sub->GetElementInfo(name, 0, nullptr));
        auto bindable = VQQueryInterface<CVQFSBindableStorageI>(sub, IID_CVQFSBindableStorageI);
        ASSERT_TRUE(bindable);
        EXPECT_EQ(E_INVALIDARG, bindable->BindToFS(name, path));
    }
    EXPECT_EQ("keep", ScopedTempDir::Read(dir.Path() / "sub/victim"));
    EXPECT_EQ((std::set<std::wstring>{L"sub"}), Names());
}

TEST_F(FolderStorage, BackslashIsAnOrdinaryNameCharacter)
{
    std::shared_ptr<CVQFileI> file;
    ASSERT_EQ(S_OK, stg->CreateFile(L"a\\b", 3, VQSTG_CREATE_NEW, file));
    EXPECT_TRUE(fs::exists(dir.Path() / "a\\b"));
    EXPECT_EQ(L"/", stg->GetSeparator());
}

TEST_F(FolderStorage, NameThatIsNotUtf8RoundTrips)
{
    const std::string raw = "caf\xe9.txt"; // Latin-1 byte, invalid UTF-8
    dir.Write(raw, "x");
    const auto names = Names();
    ASSERT_EQ(1u, names.size());
    std::shared_ptr<CVQFileI> file;
    ASSERT_EQ(S_OK, stg->CreateFile(*names.begin(), VQSTG_ACCESS_READ, VQSTG_OPEN_EXISTING, file));
    ASSERT_EQ(S_OK, stg->RenameElement(*names.begin(), L"plain"));
    EXPECT_TRUE(fs::exists(dir.Path() / "plain"));
}

TEST_F(FolderStorage, CreateStorageKeepsExistingContent)
{
    dir.Write("d/inner", "1");
    for (DWORD disposition : {VQSTG_CREATE_ALWAYS, VQSTG_OPEN_ALWAYS, VQSTG_TRUNCATE_EXISTING, VQSTG_OPEN_EXISTING}) {
        std::shared_ptr<CVQStorageI> d;
        ASSERT_EQ(S_OK, stg->CreateStorage(L"d", disposition, d)) << disposition;
        EXPECT_TRUE(d->GetElementInfo(L"inner", 0, nullptr)) << disposition;
    }
    std::shared_ptr<CVQStorageI> d;
    EXPECT_EQ(kAlreadyExists, stg->CreateStorage(L"d", VQSTG_CREATE_NEW, d));
    EXPECT_EQ(VQ_E_STG_ELEMENT_NOT_FOUND, stg->CreateStorage(L"new", VQSTG_OPEN_EXISTING, d));
    dir.Write("file", "");
    EXPECT_EQ(E_FAIL, stg->CreateStorage(L"file", VQSTG_OPEN_EXISTING, d));
    EXPECT_EQ(E_FAIL, stg->CreateStorage(L"file", VQSTG_OPEN_ALWAYS, d));
    ASSERT_EQ(S_OK, stg->CreateStorage(L"new", VQSTG_CREATE_NEW, d));
    EXPECT_TRUE(fs::is_directory(dir.Path() / "new"));
}

TEST_F(FolderStorage, ElementsListIsClearedAndSkipsDots)
{
    SElementInfoExList list(3);
    stg->GetElementsInfo(0, list);
    EXPECT_TRUE(list.empty());

    dir.Write("file", "12345");
    fs::create_directory(dir.Path() / "dir");
    stg->GetElementsInfo(VQSTG_INFO_SIZE | VQSTG_INFO_LAST_WRITE_TIME, list);
    ASSERT_EQ(2u, list.size());
    std::sort(list.begin(), list.end(), [](auto& a, auto& b) { return a.name < b.name; });
    EXPECT_EQ(L"dir", list[0].name);
    EXPECT_EQ(VQSTG_ELEM_STORAGE, list[0].kind);
    EXPECT_EQ(L"file", list[1].name);
    EXPECT_EQ(VQSTG_ELEM_FILE, list[1].kind);
    EXPECT_EQ(5, list[1].size);
    EXPECT_NEAR(static_cast<double>(std::time(nullptr)), static_cast<double>(list[1].lastWriteTime), 120.0);
}

TEST_F(FolderStorage, KindsListedWithoutDescriptionsMatchTheDescribedOnes)
{
    dir.Write("file", "12345");
    fs::create_directory(dir.Path() / "dir");
    fs::create_directory_symlink(dir.Path() / "dir", dir.Path() / "dirlink");
    fs::create_symlink(dir.Path() / "file", dir.Path() / "filelink");
    fs::create_symlink(dir.Path() / "missing", dir.Path() / "dangling");
    ASSERT_EQ(0, ::mkfifo((dir.Path() / "fifo").c_str(), 0644));
    const auto kinds = [&](DWORD flags) {
        SElementInfoExList list;
        stg->GetElementsInfo(flags, list);
        std::map<std::wstring, LONG> byName;
        for (const auto& e : list)
            byName[e.name] = e.kind;
        return byName;
    };
    const std::map<std::wstring, LONG> expected = {
        {L"dangling", VQSTG_ELEM_FILE}, {L"dir", VQSTG_ELEM_STORAGE}, {L"dirlink", VQSTG_ELEM_STORAGE},
        {L"fifo", VQSTG_ELEM_FILE},     {L"file", VQSTG_ELEM_FILE},   {L"filelink", VQSTG_ELEM_FILE},
    };
    EXPECT_EQ(expected, kinds(0));
    EXPECT_EQ(expected, kinds(VQSTG_INFO_SIZE));
}

TEST_F(FolderStorage, ElementInfoFillsOnlyWhatIsAsked)
{
    dir.Write("f", "123");
    struct timespec times[2] = {{1000000000, 0}, {1200000000, 0}}; // access, write
    ASSERT_EQ(0, ::utimensat(AT_FDCWD, (dir.Path() / "f").c_str(), times, 0));
    SElementInfoEx info;
    ASSERT_TRUE(stg->GetElementInfo(L"f", VQSTG_INFO_LAST_WRITE_TIME, &info));
    EXPECT_EQ(L"f", info.name);
    EXPECT_EQ(VQSTG_ELEM_FILE, info.kind);
    EXPECT_EQ(0, info.size);
    EXPECT_EQ(0, info.lastAccessTime);
    EXPECT_EQ(1200000000, info.lastWriteTime);
    ASSERT_TRUE(stg->GetElementInfo(L"f", VQSTG_INFO_SIZE | VQSTG_INFO_LAST_ACCESS_TIME, &info));
    EXPECT_EQ(3, info.size);
    EXPECT_EQ(1000000000, info.lastAccessTime);
    EXPECT_FALSE(stg->GetElementInfo(L"missing", 0, &info));
    EXPECT_FALSE(stg->SetElementInfo(L"f", 0, &info));
}

TEST_F(FolderStorage, RenameReplacesAndRenameOntoItselfKeeps)
{
    dir.Write("a", "A");
    dir.Write("b/x", "B");
    ASSERT_EQ(S_OK, stg->RenameElement(L"a", L"b"));
    EXPECT_EQ("A", ScopedTempDir::Read(dir.Path() / "b"));
    EXPECT_EQ(S_OK, stg->RenameElement(L"b", L"b"));
    EXPECT_EQ("A", ScopedTempDir::Read(dir.Path() / "b"));
    EXPECT_EQ(kStorageNotFound, stg->RenameElement(L"gone", L"c"));
}

TEST_F(FolderStorage, DeleteRemovesTreesAndLinksWithoutFollowingThem)
{
    ScopedTempDir outside;
    outside.Write("precious", "keep");
    dir.Write("tree/a/b/c", "1");
    fs::create_directory_symlink(outside.Path(), dir.Path() / "tree/a/link");
    fs::create_directory_symlink(outside.Path(), dir.Path() / "toplink");
    dir.Write("plain", "p");

    SElementInfoEx info;
    ASSERT_TRUE(stg->GetElementInfo(L"toplink", 0, &info));
    EXPECT_EQ(VQSTG_ELEM_STORAGE, info.kind);
    EXPECT_EQ(S_OK, stg->DeleteElement(L"toplink"));
    EXPECT_EQ(S_OK, stg->DeleteElement(L"tree"));
    EXPECT_EQ(S_OK, stg->DeleteElement(L"plain"));
    EXPECT_EQ(kStorageNotFound, stg->DeleteElement(L"plain"));
    EXPECT_TRUE(Names().empty());
    EXPECT_EQ("keep", ScopedTempDir::Read(outside.Path() / "precious"));
}

TEST_F(FolderStorage, InterfacesAndDiskPaths)
{
    EXPECT_TRUE(SupportsInterface(*stg, IID_CVQStorageI));
    EXPECT_TRUE(SupportsInterface(*stg, IID_CVQFSBindableStorageI));
    EXPECT_FALSE(SupportsInterface(*stg, GUID_NULL));
    auto bindable = VQQueryInterface<CVQFSBindableStorageI>(stg, IID_CVQFSBindableStorageI);
    ASSERT_TRUE(bindable);
    EXPECT_EQ(2, stg.use_count()); // the second interface shares the storage's owner count

    std::wstring path;
    ASSERT_EQ(S_OK, bindable->GetFSPath(path));
    EXPECT_EQ(dir.WPath(), path);
    EXPECT_EQ(kStorageNotFound, bindable->BindToFS(L"f", path));
    dir.Write("f", "");
    ASSERT_EQ(S_OK, bindable->BindToFS(L"f", path));
    EXPECT_EQ(dir.WPath("f"), path);

    std::shared_ptr<CVQStorageI> sub;
    ASSERT_EQ(S_OK, stg->CreateStorage(L"sub", VQSTG_CREATE_NEW, sub));
    fs::remove(dir.Path() / "sub");
    auto subBindable = VQQueryInterface<CVQFSBindableStorageI>(sub, IID_CVQFSBindableStorageI);
    EXPECT_EQ(kStorageNotFound, subBindable->GetFSPath(path));
}

TEST_F(FolderStorage, ConvertSeparators)
{
    std::wstring out;
    EXPECT_TRUE(stg->ConvertSeparators(L"a\\b\\c", L"\\", out));
    EXPECT_EQ(L"a/b/c", out);
    EXPECT_TRUE(stg->ConvertSeparators(L"a\\b/c", L"/", out));
    EXPECT_EQ(L"a\\b/c", out);
}

TEST(CVQStorageFSImpl, ConstructorChecksThePath)
{
    ScopedTempDir dir;
    try {
        CVQStorageFSImpl s(dir.WPath("missing"));
        FAIL() << "no error";
    } catch (const CVQError& e) {
        EXPECT_EQ(static_cast<HRESULT>(0x80070002u), e.GetCode());
    }
    dir.Write("file", "");
    EXPECT_THROW(CVQStorageFSImpl(dir.WPath("file")), CVQError);
}

TEST(OpenStorageFS, Dispositions)
{
    ScopedTempDir dir;
    dir.Write("file", "");
    std::shared_ptr<CVQStorageI> s;
    EXPECT_EQ(E_FAIL, OpenStorageFS(dir.WPath("file"), VQSTG_OPEN_EXISTING, s));
    EXPECT_EQ(VQ_E_STG_ELEMENT_NOT_FOUND, OpenStorageFS(dir.WPath("missing"), VQSTG_OPEN_EXISTING, s));
    EXPECT_EQ(nullptr, s);
    EXPECT_EQ(kAlreadyExists, OpenStorageFS(dir.WPath(), VQSTG_CREATE_NEW, s));
    EXPECT_EQ(E_INVALIDARG, OpenStorageFS(dir.WPath(), 6, s));
    ASSERT_EQ(S_OK, OpenStorageFS(dir.WPath("x/y/z"), VQSTG_OPEN_ALWAYS, s));
    EXPECT_TRUE(fs::is_directory(dir.Path() / "x/y/z"));
}

} // namespace
