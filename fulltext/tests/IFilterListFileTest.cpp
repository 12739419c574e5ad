/*
 * Checks the list of document filters in its three forms: entries scanned from an extractor
 * registry, lines of a text file, and entries parsed back from that file. Two made-up filters with
 * known names and handlers give exact expected values for the scan and the file format. The last
 * test feeds refused content to the reader and then lets the loader replace the file from the
 * program's own filters.
 */
#include "fulltext/extract/IFilterListFile.h"

#include "fulltext/extract/DocTextExtractors.h"
#include "testsupport/ScopedTempDir.h"

#include <gtest/gtest.h>

namespace {

// Carries only a name, a handler and document types, which is all the list needs. No document is
// opened through it, so Open just refuses.
class CNamedExtractor : public CDocTextExtractorBase {
public:
    using CDocTextExtractorBase::CDocTextExtractorBase;
    HRESULT Open(const std::wstring&, CTextChunkSourcePtr&) const override { return E_NOTIMPL; }
};

// In text form the first two bytes of the last array make the fourth group and the other six the
// fifth: {11111111-2222-3333-4444-555555555555}.
const GUID kHandlerA = qbwin::MakeGuid(0x11111111, 0x2222, 0x3333, {0x44, 0x44, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55});
const GUID kHandlerB = qbwin::MakeGuid(0xAAAAAAAA, 0xBBBB, 0xCCCC, {0xDD, 0xDD, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE});

// Three types over two handlers, so that counting entries and counting filters give different
// results. The descriptions cover a letter outside ASCII, the separator character itself and an
// empty field.
CDocTextExtractorRegistry TwoFilters()
{
    CDocTextExtractorRegistry r;
    r.Register(std::make_shared<CNamedExtractor>(L"Filter A", kHandlerA,
                                                 std::vector<SDocTypeKey>{{L".aaa", L"Caf\u00e9 file"},
                                                                          {L".aab", L"Pipe | inside"}}));
    r.Register(std::make_shared<CNamedExtractor>(L"Filter B", kHandlerB,
                                                 std::vector<SDocTypeKey>{{L".bbb", L""}}));
    return r;
}

} // namespace

TEST(IFilterList, RegistryGivesEntriesAndOneFilterPerHandler)
{
    const CDocTextExtractorRegistry extractors = TwoFilters();
    CIFilterRegistry registry(extractors);
    registry.Scan();
    ASSERT_EQ(registry.GetEntryCount(), 3u);
    SIFilterInfo info;
    ASSERT_TRUE(registry.GetEntry(1, info));
    // Entries keep the order of registration, so index 1 is the second type of Filter A. Valid
    // indexes run from 0 to 2, and 3 is refused.
    EXPECT_EQ(info.key, L".aab");
    EXPECT_EQ(info.filterName, L"Filter A");
    EXPECT_FALSE(registry.GetEntry(3, info));
    std::vector<std::pair<GUID, std::wstring>> filters;
    registry.GetFilters(filters);
    ASSERT_EQ(filters.size(), 2u); // two types share handler A
    std::vector<std::wstring> keys;
    registry.GetKeysOfHandler(kHandlerA, keys);
    EXPECT_EQ(keys, (std::vector<std::wstring>{L".aaa", L".aab"}));
}

TEST(IFilterList, FileIsAnsiWithCrLfAndReadsBack)
{
    ScopedTempDir dir;
    std::vector<SIFilterInfo> list;
    BuildIFilterList(list, TwoFilters());
    WriteIFiltersFile(dir.WPath("ifilters.dat"), list);
    EXPECT_EQ(ScopedTempDir::Read(dir.Path() / "ifilters.dat"),
              ".aaa | Caf\xE9 file | Filter A | {11111111-2222-3333-4444-555555555555}\r\n"
              ".aab | Pipe \xA6 inside | Filter A | {11111111-2222-3333-4444-555555555555}\r\n"
              ".bbb |  | Filter B | {AAAAAAAA-BBBB-CCCC-DDDD-EEEEEEEEEEEE}\r\n");

    std::vector<SIFilterInfo> read;
    ASSERT_TRUE(ReadIFiltersFile(dir.WPath("ifilters.dat"), read));
    ASSERT_EQ(read.size(), 3u);
    EXPECT_EQ(read[0].description, L"Caf\u00e9 file");
    EXPECT_EQ(read[1].description, L"Pipe \u00a6 inside"); // the bar no longer splits the line
    EXPECT_EQ(read[2].description, L"");                  // an empty description is still a field
    EXPECT_EQ(read[2].handler, kHandlerB);
}

TEST(IFilterList, UnreadableFileIsRebuilt)
{
    ScopedTempDir dir;
    struct Case {
        const char* name;
        std::string content;
    };
    // A good line has exactly four fields with a GUID last. Each case breaks one part of that
    // rule, and a single such line makes the whole read fail.
    const Case cases[] = {
        {"three fields", ".doc | Word | {11111111-2222-3333-4444-555555555555}\r\n"},
        {"bad guid", ".doc | Word | Filter | {not-a-guid}\r\n"},
        {"five fields", ".doc | Word | Filter | x | {11111111-2222-3333-4444-555555555555}\r\n"},
    };
    for (const Case& c : cases) {
        dir.Write("ifilters.dat", c.content);
        std::vector<SIFilterInfo> list;
        EXPECT_FALSE(ReadIFiltersFile(dir.WPath("ifilters.dat"), list)) << c.name;
        // The refused file is still in place here, so the loader meets the same content that the
        // reader has just rejected.
        LoadIFilterList(dir.WPath("ifilters.dat"), list);
        // Rebuilt from the program's filters and written again.
        std::vector<SIFilterInfo> again;
        ASSERT_TRUE(ReadIFiltersFile(dir.WPath("ifilters.dat"), again)) << c.name;
        ASSERT_EQ(again.size(), list.size());
        // The bad files name only .doc, so a .pdf entry must come from the program's filters and
        // not from salvaged lines.
        EXPECT_TRUE(std::any_of(again.begin(), again.end(), [](const SIFilterInfo& e) { return e.key == L".pdf"; }));
    }
    std::vector<SIFilterInfo> list;
    EXPECT_FALSE(ReadIFiltersFile(dir.WPath("missing.dat"), list));
}
