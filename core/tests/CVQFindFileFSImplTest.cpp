/*
 * Checks the file finder against a real directory tree that the fixture builds afresh for each
 * test. Names runs one search to its end and returns the names as a set, which the table test
 * compares for each pattern and option. The second test walks a single search and questions the
 * finder about the entry it stands on. Both call FindNextFile before the first query, because that
 * call moves to the first entry as well as to later ones.
 */
#include "core/storage/CVQFindFileFSImpl.h"
#include "testsupport/ScopedTempDir.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sys/stat.h>
#include <utime.h>

namespace fs = std::filesystem;

namespace {

// a.txt (3 bytes), b.dat, ro.txt (read-only), .hidden, sub/ with inner, a link to sub and
// a dangling link.
class FindFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir.Write("a.txt", "abc");
        dir.Write("b.dat", "");
        dir.Write("ro.txt", "r");
        dir.Write(".hidden", "");
        dir.Write("sub/inner", "");
        fs::permissions(dir.Path() / "ro.txt", fs::perms::owner_read);
        fs::create_directory_symlink(dir.Path() / "sub", dir.Path() / "link");
        fs::create_symlink(dir.Path() / "missing", dir.Path() / "dangling");
        // The members of utimbuf are the access time and then the modification time, so 1234567890
        // is the write time that DescribesEachEntry expects back for a.txt.
        const utimbuf times{1000000000, 1234567890};
        ASSERT_EQ(0, ::utime((dir.Path() / "a.txt").c_str(), &times));
    }

    // A directory gives its entries in no fixed order, so they are gathered in a set. A set would
    // hide a repeated name, hence the check on what insert returns.
    std::set<std::wstring> Names(const std::wstring& pattern, DWORD options)
    {
        CVQFindFileFSImpl find(pattern, options);
        std::set<std::wstring> names;
        while (find.FindNextFile())
            EXPECT_TRUE(names.insert(find.GetFileName()).second) << "listed twice";
        EXPECT_FALSE(find.FindNextFile()); // the end stays the end
        return names;
    }

    ScopedTempDir dir;
};

TEST_F(FindFile, PatternsAndOptions)
{
    // The file sub/inner is absent on purpose: a search lists one folder and does not go down into
    // sub or through link.
    const std::set<std::wstring> all = {L"a.txt", L"b.dat", L"ro.txt", L".hidden", L"sub", L"link", L"dangling"};
    std::set<std::wstring> allWithDots = all;
    allWithDots.insert({L".", L".."});
    struct Case {
        const char* pattern;
        DWORD options;
        std::set<std::wstring> names;
    } const cases[] = {
        {"*.*", VQFF_SKIP_DOTS, all}, // matches names without a dot too
        {"*", VQFF_SKIP_DOTS, all},
        {"*.*", 0, allWithDots},
        {"*.txt", VQFF_SKIP_DOTS, {L"a.txt", L"ro.txt"}},
        {"?.dat", 0, {L"b.dat"}},
        {"*", VQFF_DIRECTORIES_ONLY | VQFF_SKIP_DOTS, {L"sub", L"link"}},
        {"*.*", VQFF_DIRECTORIES_ONLY, {L".", L"..", L"sub", L"link"}},
        {"nothing*", 0, {}},
        {"missing/*.*", 0, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.names, Names(dir.WPath(c.pattern), c.options)) << c.pattern << " options " << c.options;
}

TEST_F(FindFile, DescribesEachEntry)
{
    CVQFindFileFSImpl find(dir.WPath("*.*"), 0);
    std::map<std::wstring, DWORD> attributes;
    while (find.FindNextFile()) {
        const std::wstring name = find.GetFileName();
        DWORD bits = 0;
        // Asks for one bit at a time and rebuilds the mask from the answers. The exact comparisons
        // after the loop then also show that the remaining bits of the four were not reported.
        for (DWORD bit : {FILE_ATTRIBUTE_READONLY, FILE_ATTRIBUTE_HIDDEN, FILE_ATTRIBUTE_DIRECTORY,
                          FILE_ATTRIBUTE_REPARSE_POINT})
            if (find.MatchesMask(bit))
                bits |= bit;
        attributes[name] = bits;
        EXPECT_EQ(name == L"." || name == L"..", find.IsDots()) << qbwin::WideToUtf8(name);
        EXPECT_EQ(dir.WPath() + L"/" + name, find.GetFilePath());
        EXPECT_EQ(find.IsDirectory(), find.MatchesMask(FILE_ATTRIBUTE_DIRECTORY));
        EXPECT_EQ(find.IsReadOnly(), find.MatchesMask(FILE_ATTRIBUTE_READONLY));
        EXPECT_EQ(find.IsHidden(), find.MatchesMask(FILE_ATTRIBUTE_HIDDEN));
        // The further queries have nothing to say on disk.
        EXPECT_TRUE(find.GetFileTitle().empty() && find.GetFileURL().empty() && find.GetRoot().empty());
        EXPECT_FALSE(find.IsCompressed() || find.IsSystem() || find.IsTemporary() || find.IsNormal() ||
                     find.IsArchived());
        // The query has no access time to give, so it must leave its output alone; 42 is a marker
        // that would show a write.
        LONGLONG untouched = 42;
        find.GetLastAccessTime(untouched);
        EXPECT_EQ(42, untouched);
        if (name == L"a.txt") {
            EXPECT_EQ(3, find.GetLength());
            LONGLONG written = 0;
            ASSERT_TRUE(find.GetLastWriteTime(written));
            EXPECT_EQ(1234567890, written);
        }
    }
    EXPECT_EQ(0u, attributes[L"a.txt"]);
    EXPECT_EQ(FILE_ATTRIBUTE_READONLY, attributes[L"ro.txt"]);
    EXPECT_EQ(FILE_ATTRIBUTE_HIDDEN, attributes[L".hidden"]);
    EXPECT_EQ(FILE_ATTRIBUTE_DIRECTORY, attributes[L"sub"]);
    // A link is marked as one; a link to a folder is a folder, a dangling one a file.
    EXPECT_EQ(FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT, attributes[L"link"]);
    EXPECT_EQ(FILE_ATTRIBUTE_REPARSE_POINT, attributes[L"dangling"]);
}

} // namespace
