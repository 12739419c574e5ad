/*
 * Checks a walker that turns a tree of storages into a flat sequence, giving each storage just
 * before its contents. The Walk helper calls Next until it returns something other than S_OK,
 * collects the entries and hands back the final code. The tests compare both with what the tree
 * should give. Trees are built in memory, where list order is known, except for the one with
 * symbolic links, which needs a real folder.
 */
#include "core/storage/CVQStorageFSImpl.h"
#include "core/storage/VQStorageHelpers.h"
#include "testsupport/ScopedTempDir.h"
#include "database/streams/CStgEnum.h"
#include "database/streams/CVQStorageMemImpl.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace fs = std::filesystem;
using StgEnumHlpr::CStgEnum;

namespace {

// One step of the walk. The folder is the path from the root to the containing storage, joined
// with backslashes and empty for the root's own elements; kind is 1 for a file and 0 for a
// storage.
struct Entry {
    std::wstring name;
    std::wstring folder;
    LONG kind;
    bool operator==(const Entry&) const = default;
};

// Lets gtest print entries readably when a comparison fails.
std::ostream& operator<<(std::ostream& os, const Entry& e)
{
    return os << qbwin::WideToUtf8(e.folder) << " | " << qbwin::WideToUtf8(e.name) << " (" << e.kind << ")";
}

std::vector<Entry> Walk(const std::shared_ptr<CVQStorageI>& storage, HRESULT* last = nullptr)
{
    CStgEnum walk(storage);
    std::vector<Entry> entries;
    Entry e;
    std::shared_ptr<CVQStorageI> containing;
    HRESULT hr;
    while ((hr = walk.Next(e.name, e.folder, e.kind, containing)) == S_OK) {
        entries.push_back(e);
        // The containing storage really holds the element.
        EXPECT_TRUE(containing && containing->GetElementInfo(e.name, 0, nullptr)) << e;
        // Stops a walk that would otherwise run on through a link cycle. The code is still S_OK at
        // that point, so a test that expects the end code fails instead of hanging.
        if (entries.size() > 1000)
            break;
    }
    if (last)
        *last = hr;
    return entries;
}

void AddFile(const std::shared_ptr<CVQStorageI>& s, const wchar_t* name)
{
    std::shared_ptr<CVQFileI> f;
    // CREATE_NEW makes a name used twice in a test tree show up as an error.
    ASSERT_EQ(S_OK, s->CreateFile(name, 3, VQSTG_CREATE_NEW, f));
}

std::shared_ptr<CVQStorageI> AddStorage(const std::shared_ptr<CVQStorageI>& s, const wchar_t* name)
{
    std::shared_ptr<CVQStorageI> sub;
    EXPECT_EQ(S_OK, s->CreateStorage(name, VQSTG_CREATE_NEW, sub));
    return sub;
}

TEST(CStgEnum, FileThenFolderThenWhatIsInside)
{
    auto root = std::make_shared<CVQStorageMemImpl>();
    AddFile(root, L"x");
    AddFile(AddStorage(root, L"d"), L"y");
    HRESULT last = S_OK;
    const std::vector<Entry> expected = {{L"x", L"", 1}, {L"d", L"", 0}, {L"y", L"d", 1}};
    EXPECT_EQ(expected, Walk(root, &last));
    EXPECT_EQ(STRSAFE_E_END_OF_FILE, last);
}

TEST(CStgEnum, DeeperLevelsEmptyFoldersAndSiblingsInListOrder)
{
    auto root = std::make_shared<CVQStorageMemImpl>();
    auto a = AddStorage(root, L"a");
    auto b = AddStorage(a, L"b");
    AddFile(b, L"deep");
    AddStorage(a, L"empty");
    AddFile(a, L"af");
    AddFile(root, L"last");
    // The whole of "a" comes before "last", and "deep" before b's sibling "empty". Files and
    // storages are not grouped: "af" keeps its place behind the two storages.
    const std::vector<Entry> expected = {
        {L"a", L"", 0},          {L"b", L"a", 0},  {L"deep", L"a\\b", 1},
        {L"empty", L"a", 0},     {L"af", L"a", 1}, {L"last", L"", 1},
    };
    EXPECT_EQ(expected, Walk(root));
}

TEST(CStgEnum, EmptyStorageEndsAtOnce)
{
    HRESULT last = S_OK;
    // An empty storage is no error for the constructor; the end is reported by the first Next.
    EXPECT_TRUE(Walk(std::make_shared<CVQStorageMemImpl>(), &last).empty());
    EXPECT_EQ(STRSAFE_E_END_OF_FILE, last);
}

// A storage whose sub-storage is listed but cannot be opened.
class BrokenStorage : public CVQStorageMemImpl {
public:
    HRESULT CreateStorage(const std::wstring& name, DWORD disposition, std::shared_ptr<CVQStorageI>& s) override
    {
        // Only opening the existing element fails. Creating it with VQSTG_OPEN_ALWAYS goes through
        // to the base class, which is how "bad" gets into the list.
        if (name == L"bad" && disposition == VQSTG_OPEN_EXISTING)
            return E_ACCESSDENIED;
        return CVQStorageMemImpl::CreateStorage(name, disposition, s);
    }
};

TEST(CStgEnum, SubStorageThatCannotBeOpenedReportsItsCode)
{
    auto root = std::make_shared<BrokenStorage>();
    // With a good element in front, the walker can be constructed and the failure arrives through
    // Next.
    AddFile(root, L"ok");
    std::shared_ptr<CVQStorageI> s;
    root->CreateStorage(L"bad", VQSTG_OPEN_ALWAYS, s);
    HRESULT last = S_OK;
    const auto entries = Walk(root, &last);
    EXPECT_EQ(E_ACCESSDENIED, last);
    // Everything before the failure is handed out with S_OK, the failing storage included.
    const std::vector<Entry> expected = {{L"ok", L"", 1}, {L"bad", L"", 0}};
    EXPECT_EQ(expected, entries);

    // As the first element, the failure comes from the constructor.
    auto first = std::make_shared<BrokenStorage>();
    first->CreateStorage(L"bad", VQSTG_OPEN_ALWAYS, s);
    // A constructor has no HRESULT to return, so the same code travels in a CVQError.
    try {
        CStgEnum walk(first);
        FAIL() << "no error";
    } catch (const CVQError& e) {
        EXPECT_EQ(E_ACCESSDENIED, e.GetCode());
    }
}

TEST(CStgEnum, FolderStorageWalkEndsDespiteSymbolicLinkCycles)
{
    ScopedTempDir dir;
    dir.Write("x", "");
    dir.Write("d/y", "");
    fs::create_directory_symlink("..", dir.Path() / "d/up");    // back to the root
    fs::create_directory_symlink(".", dir.Path() / "d/self");   // to itself
    std::shared_ptr<CVQStorageI> root;
    ASSERT_EQ(S_OK, OpenStorageFS(dir.WPath(), VQSTG_OPEN_EXISTING, root));
    HRESULT last = S_OK;
    const auto entries = Walk(root, &last);
    EXPECT_EQ(STRSAFE_E_END_OF_FILE, last);

    // Disk order is the file system's; compare by content and check the pre-order shape.
    std::map<std::wstring, Entry> byName;
    for (const Entry& e : entries)
        byName[e.name] = e;
    // The map keeps one entry per name, so this count is what catches an element listed twice.
    // Both links appear as storages but are not entered.
    EXPECT_EQ(5u, entries.size());
    EXPECT_EQ((Entry{L"x", L"", 1}), byName[L"x"]);
    EXPECT_EQ((Entry{L"d", L"", 0}), byName[L"d"]);
    EXPECT_EQ((Entry{L"y", L"d", 1}), byName[L"y"]);
    EXPECT_EQ((Entry{L"up", L"d", 0}), byName[L"up"]);
    EXPECT_EQ((Entry{L"self", L"d", 0}), byName[L"self"]);
    std::size_t dPos = 0;
    while (dPos < entries.size() && entries[dPos].name != L"d")
        ++dPos;
    // Guards the indexing below. The three entries after "d" must be its children in whatever
    // order the disk gives them, while "x" may come before or after that block.
    ASSERT_LT(dPos + 3, entries.size());
    for (std::size_t i = dPos + 1; i <= dPos + 3; ++i)
        EXPECT_EQ(L"d", entries[i].folder) << entries[i];
}

} // namespace
