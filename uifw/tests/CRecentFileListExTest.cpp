/*
 * Tests the list of recent files in memory and across program runs. One test checks order,
 * duplicates, capacity and removal on a list alone; the other writes a list to settings and reads
 * it back into a new one. The runs share their values through one folder in the fixture's
 * temporary directory, and each writing run flushes before the next opens it.
 */
#include "core/settings/CVQSettingsFileRegImpl.h"
#include "core/settings/CVQSettingsStore.h"
#include "uifw/recent/CRecentFileListEx.h"
#include "testsupport/ScopedTempDir.h"

#include <gtest/gtest.h>

using VQMFCHlpr::CRecentFileListEx;

namespace {

class RecentFileListTest : public testing::Test {
protected:
    std::shared_ptr<CVQSettingsFileRegImpl> OpenMru()
    {
        // Each call makes a new store on the same folder, so a later run reads what was stored and
        // not what an earlier object still holds in memory.
        auto store = std::make_shared<CVQSettingsStore>(m_dir.Path() / "settings", false);
        return std::make_shared<CVQSettingsFileRegImpl>(store, L"software\\Quillbrook\\MRU", true);
    }
    static std::vector<std::wstring> Entries(const CRecentFileListEx& list)
    {
        std::vector<std::wstring> out;
        // GetSize counts the unused places too, so they appear as empty strings at the end.
        for (int i = 0; i < list.GetSize(); ++i)
            out.push_back(list[i]);
        return out;
    }
    ScopedTempDir m_dir;
};

} // namespace

TEST_F(RecentFileListTest, AddPutsFirstAndMovesAnEntryUpInsteadOfKeepingItTwice)
{
    CRecentFileListEx list(0xE110, L"MRU", L"catalog%d", 4, 40);
    for (const wchar_t* path : {L"/a.vqdb", L"/b.vqdb", L"/c.vqdb", L"/b.vqdb"})
        list.Add(path);
    EXPECT_EQ(Entries(list), (std::vector<std::wstring>{L"/b.vqdb", L"/c.vqdb", L"/a.vqdb", L""}));
    list.Add(L"/d.vqdb");
    list.Add(L"/e.vqdb");
    // The list holds four: adding /d fills it as d, b, c, a, and adding /e pushes out /a, the
    // oldest.
    EXPECT_EQ(Entries(list), (std::vector<std::wstring>{L"/e.vqdb", L"/d.vqdb", L"/b.vqdb", L"/c.vqdb"}));
    list.Remove(1);
    EXPECT_EQ(Entries(list), (std::vector<std::wstring>{L"/e.vqdb", L"/b.vqdb", L"/c.vqdb", L""}));
    // An index past the end is ignored by Remove and reads as an empty entry.
    list.Remove(9);
    EXPECT_EQ(list[9], L"");
}

TEST_F(RecentFileListTest, WritingRemovesTheValuesOfEmptyEntriesSoRemovedCataloguesStayGone)
{
    {
        CRecentFileListEx list(0xE110, L"MRU", L"catalog%d", 8, 40);
        for (const wchar_t* path : {L"/1.vqdb", L"/2.vqdb", L"/3.vqdb"})
            list.Add(path);
        auto mru = OpenMru();
        list.WriteEntries(*mru);
        ASSERT_TRUE(mru->Flush());
    }
    {
        // The next run removes the middle one and the list is written again.
        CRecentFileListEx list(0xE110, L"MRU", L"catalog%d", 8, 40);
        auto mru = OpenMru();
        list.ReadEntries(*mru);
        EXPECT_EQ(list[0], L"/3.vqdb");
        // The list reads 3, 2, 1, so index 1 is /2 and /1 moves up into its place.
        list.Remove(1);
        list.WriteEntries(*mru);
        ASSERT_TRUE(mru->Flush());
    }
    CRecentFileListEx list(0xE110, L"MRU", L"catalog%d", 8, 40);
    auto mru = OpenMru();
    list.ReadEntries(*mru);
    EXPECT_EQ(Entries(list), (std::vector<std::wstring>{L"/3.vqdb", L"/1.vqdb", L"", L"", L"", L"", L"", L""}));
    std::wstring stale;
    // The first run stored /1 as catalog3. After the removal it is catalog2, and a catalog3 left
    // in place would bring /1 back a second time.
    EXPECT_FALSE(mru->GetString(L"catalog3", stale)) << "the old third entry is still stored: " << std::string(stale.begin(), stale.end());
    // Value names count from 1 while indexes count from 0.
    EXPECT_EQ(list.EntryName(7), L"catalog8");
}
