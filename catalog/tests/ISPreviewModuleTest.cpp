/*
 * Runs the preview module of a catalogue against a test creator that turns small files on disk
 * into text or JPEG previews. The fixture makes an item and its file, hands both to the module,
 * and then asks the module for the stored preview and the search engine for its words, so storage
 * and index are checked side by side. Several tests repeat their checks after a save and a
 * reopening, or read the closed file with SQL. The last two tests need no fixture: one reads the
 * fields of a preview's index document, the other runs the converter that adds an index to an
 * older table.
 */
#include "catalog/module/CatalogGuids.h"
#include "catalog/previews/CCatModuleImpl.h"
#include "catalog/previews/CDocReaderISPreviewPlainTextImpl.h"
#include "catalog/registry/CCatalogRegistry.h"
#include "catalog/startup/CatalogStartup.h"
#include "core/files/CVQFileMemImpl.h"
#include "core/resources/VQResources.h"
#include "database/interfaces/RecordValueConv.h"
#include "database/interfaces/SqlHelpers.h"
#include "database/sqlite/CDBEngineSQLiteImpl.h"
#include "fulltext/service/CVQSearchEngine.h"
#include "model/attrinfo/AttrInfoRegistration.h"
#include "model/coreobjects/CISPreviewCreatorI.h"
#include "model/coreobjects/CVQCoreObjectBaseImpl.h"
#include "model/coreobjects/CoreObjectPools.h"
#include "platform/win/StrConv.h"
#include "testsupport/catalog/CFilesLayoutTestDouble.h"
#include "testsupport/catalog/ItemCatalogFixture.h"
#include "testsupport/fulltext/FullTextTestSupport.h"
#include "testsupport/model/CScanItemSourceTestDouble.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <set>

using namespace VQISPreview;

namespace {

using Ids = std::vector<std::uint64_t>;

// The readable word "thumbnail" is there on purpose: a search for it would hit if the module ever
// indexed the bytes of a JPEG.
const std::string kJpegBytes = "\xFF\xD8\xFF\xE0 a thumbnail, as far as the module cares \xFF\xD9";

// Makes a text preview of "*.txt" (the file's bytes as they are) and a JPEG of "*.jpg".
class CTestCreator : public CVQCoreObjectBaseImpl<CISPreviewCreatorI> {
public:
    CTestCreator() : CVQCoreObjectBaseImpl(L"TestPreviewCreator", 0x0100) {}
    // Only the ending of the name counts, and its case matters; the item itself is ignored. An
    // empty name is refused, so a medium's root is accepted only once its name has been taken from
    // the full path.
    bool Accepts(const CVQISPtr&, const std::wstring& name) override
    {
        return name.ends_with(L".txt") || name.ends_with(L".jpg");
    }
    // Gives exactly one preview, holding the whole file in memory, or the error of OpenFile with
    // an empty list.
    HRESULT CreatePreviews(const CScanItemSourceI& source, std::vector<std::shared_ptr<CISPreviewDataI>>& previews) override
    {
        previews.clear();
        std::wstring path;
        // This call is counted by the source: it is the "once more by the creator" in the table of
        // path calls below.
        source.GetFullPath(path);
        CVQFilePtr file;
        std::shared_ptr<void> holder;
        const HRESULT hr = source.OpenFile(file, holder);
        if (FAILED(hr))
            return hr;
        auto memory = std::make_shared<CVQFileMemImpl>();
        BYTE buffer[4096];
        DWORD got = 0;
        // Zero bytes read ends the loop, so an empty file gives a preview with no content rather
        // than an error.
        while (SUCCEEDED(file->Read(buffer, sizeof buffer, &got)) && got > 0)
            memory->Write(buffer, got);
        // Accepts lets only two endings through, so whatever is not text here is a JPEG.
        previews.push_back(std::make_shared<CISPreviewDataFileImpl>(path.ends_with(L".txt") ? kPreviewText : kPreviewJpeg,
                                                                    memory));
        return S_OK;
    }
};

std::string ReadAll(const CISPreviewDataPtr& preview)
{
    CVQFilePtr file;
    // ASSERT_EQ cannot be used here, because it returns without a value and this function returns
    // a string.
    EXPECT_EQ(preview->GetData(file), S_OK);
    std::string bytes;
    BYTE buffer[4096];
    DWORD got = 0;
    // The position is set rather than assumed: a memory file that has just been written to, as the
    // creator's is, need not stand at its start.
    file->Seek(0, FILE_BEGIN);
    while (SUCCEEDED(file->Read(buffer, sizeof buffer, &got)) && got > 0)
        bytes.append(reinterpret_cast<const char*>(buffer), got);
    return bytes;
}

// Makes the digits of an SQL blob literal, X'...', so that any bytes can go into a statement:
// "\xEF\xBB" becomes "EFBB".
std::string Hex(const std::string& bytes)
{
    std::string hex;
    // The unsigned type matters: a signed char of 0xEF would be widened to FFFFFFEF, and the
    // three-byte buffer would keep just "FF" of it.
    for (unsigned char b : bytes) {
        char two[3];
        std::snprintf(two, sizeof two, "%02X", b);
        hex += two;
    }
    return hex;
}

class ISPreview : public ::testing::Test, public ItemCatalogFixture {
protected:
    ISPreview() : ItemCatalogFixture(std::vector<GUID>{}) {}
    // The body runs before m_files is destroyed, so the catalogue is closed before the test's
    // folder goes, also when a failed ASSERT has ended the test early.
    ~ISPreview() override { Close(); }
    static void SetUpTestSuite()
    {
        SetRCDllFolder(QB_DATA_DIR L"/rcdll");
        RegisterISAttributes();
        // Registered once for the suite, not in a SetUp for each test: the tests count on a single
        // preview for each file the creator takes.
        GetISPreviewCrtPool().Register(std::make_shared<CTestCreator>());
    }
    static void TearDownTestSuite() { SetRCDllFolder(L""); }

    std::shared_ptr<VQISPreview::CCatModuleImpl> Previews() { return LoadedModule<VQISPreview::CCatModuleImpl>(GUID_CM_ISPreview); }
    // Returns the ids of the items whose preview text matches. They pass through a set, so they
    // come out ascending and without duplicates and can be compared with a plain list.
    Ids Find(const std::wstring& word)
    {
        // The result is dropped: the call is there to have the module loaded before the engine
        // searches, which matters after a reopening.
        Previews();
        std::set<std::uint64_t> found;
        const HRESULT hr =
            CVQSearchEngine::Instance().SearchAll(fttest::TextQuery(word, kFieldPreviewBody), nullptr, found);
        EXPECT_TRUE(SUCCEEDED(hr)) << std::hex << hr;
        return Ids(found.begin(), found.end());
    }
    // The item is returned whatever the result, so a test can still ask whether a refused item has
    // a preview. Each call makes a new item; to preview the same item again, a test builds its own
    // source.
    std::pair<CVQISPtr, HRESULT> Preview(const std::string& name, const std::string& bytes, bool enabled = true)
    {
        auto item = MakeChild(Root(), qbwin::Utf8ToWide(name));
        m_files.Write(name, bytes);
        CScanItemSourceTestDouble source(item, m_files.WPath(name));
        // The second argument asks for existing previews to be replaced, and the last one is asked
        // whether a creator is switched on; other tests pass nullptr there and the creator still
        // runs.
        return {item, Previews()->CreatePreviews(source, false, [enabled](const CVQCoreObjectI&) { return enabled; })};
    }

    ScopedTempDir m_files;
};

TEST_F(ISPreview, TextPreviewsAreStoredAndSearchedImagesOnlyStored)
{
    Create();
    // The text preview is UTF-8 with its mark: a Cyrillic word is found as itself.
    const std::string text = "\xEF\xBB\xBF\xD0\x9C\xD0\xBE\xD1\x81\xD0\xBA\xD0\xB2\xD0\xB0 harbour\r\n";
    // The stored word begins with a capital, U+041C (bytes D0 9C), while the search below uses the
    // small U+043C, so the match also depends on case being folded.
    auto [note, noteHr] = Preview("note.txt", text);
    ASSERT_EQ(noteHr, S_OK);
    auto [photo, photoHr] = Preview("photo.jpg", kJpegBytes);
    ASSERT_EQ(photoHr, S_OK);
    auto other = MakeChild(Root(), L"other.bin");

    const auto check = [&](const char* when) {
        SCOPED_TRACE(when);
        EXPECT_EQ(Find(L"\u043c\u043e\u0441\u043a\u0432\u0430"), Ids{note->GetID()});
        EXPECT_EQ(Find(L"harbour"), Ids{note->GetID()});
        EXPECT_EQ(Find(L"thumbnail"), Ids{}); // a JPEG is never indexed
        CISPreviewDataVector previews;
        ASSERT_EQ(Previews()->GetPreviews(note->GetID(), previews), S_OK);
        ASSERT_EQ(previews.size(), 1u);
        EXPECT_EQ(previews[0]->GetType(), kPreviewText);
        // The comparison is with the bytes as written: the UTF-8 mark and the line end must
        // survive in storage, although the search works on words.
        EXPECT_EQ(ReadAll(previews[0]), text);
        EXPECT_EQ(previews[0]->GetISKey().id, static_cast<LONGLONG>(note->GetID()));
        EXPECT_NE(previews[0]->GetRowID(), 0u);
        // The vector still holds the note's preview. A size of one afterwards shows that
        // GetPreviews replaces the content instead of appending to it, and the item without
        // previews must leave it empty with S_OK.
        ASSERT_EQ(Previews()->GetPreviews(photo->GetID(), previews), S_OK);
        ASSERT_EQ(previews.size(), 1u);
        EXPECT_EQ(ReadAll(previews[0]), kJpegBytes);
        EXPECT_TRUE(Previews()->HasPreviews(photo->GetID()));
        EXPECT_FALSE(Previews()->HasPreviews(other->GetID()));
        ASSERT_EQ(Previews()->GetPreviews(other->GetID(), previews), S_OK);
        EXPECT_TRUE(previews.empty());
    };
    check("stored");
    Save();
    Close();
    // Version 257 is 0x0101, one above the 0x0100 for which the converter test at the end looks up
    // its converter.
    EXPECT_EQ(QueryFileScalar("select count(*) from tblDSInfo where STR_GUID='{102116D3-8C27-4CB2-9837-497AFF2D6C62}' "
                              "and STR_UFN='IS Preview' and NUM_Version=257 and STR_Vendor='Morvanta'"),
              1);
    // The index is listed as a data source of its own, with its own GUID and name beside those of
    // the previews.
    EXPECT_EQ(QueryFileScalar("select count(*) from tblDSInfo where STR_GUID='{D0D3A44B-040E-4A82-9821-70FCAAC89444}' "
                              "and STR_UFN='IS Preview Index'"),
              1);
    Open();
    check("after reopening");

    // Replacing drops the old preview and its document.
    m_files.Write("note.txt", "pelican");
    // Same item and same file name with new content; calling Preview() here would have made a
    // second item instead.
    CScanItemSourceTestDouble again(note, m_files.WPath("note.txt"));
    ASSERT_EQ(Previews()->CreatePreviews(again, true, nullptr), S_OK);
    EXPECT_EQ(Find(L"harbour"), Ids{});
    EXPECT_EQ(Find(L"pelican"), Ids{note->GetID()});
}

// Two answers are told apart: VQ_S_PREVIEW_NONE when nothing can make a preview, as for a folder
// or an unknown ending, and S_FALSE when a creator would take the file but is switched off.
TEST_F(ISPreview, WhatGetsNoPreview)
{
    Create();
    auto folder = MakeFolder(Root(), L"folder");
    CScanItemSourceTestDouble container(folder, m_files.WPath(), true);
    EXPECT_EQ(Previews()->CreatePreviews(container, false, nullptr), VQ_S_PREVIEW_NONE);
    auto [song, songHr] = Preview("song.mp3", "ID3");
    EXPECT_EQ(songHr, VQ_S_PREVIEW_NONE); // no creator takes it
    // The creator takes ".txt", so the switch alone stands between this file and a preview.
    auto [off, offHr] = Preview("off.txt", "switched off", false);
    EXPECT_EQ(offHr, S_FALSE); // the profile has the creator off
    EXPECT_FALSE(Previews()->HasPreviews(off->GetID()));
    EXPECT_FALSE(Previews()->HasPreviews(song->GetID()));
}

// The creators choose by the item's path part; the full path (for an archive's member a
// walk through its parents in the catalogue) is asked only for an item one of them takes,
// and an item whose path cannot be made gets no preview.
TEST_F(ISPreview, TheFullPathIsAskedOnlyForAnItemACreatorTakes)
{
    Create();
    struct SCase {
        const char* part;     // the item's path part; empty: a medium's root
        const char* pathName; // the last component of its full path
        bool pathFails;
        HRESULT result;
        int pathCalls;
    };
    // Counting the calls: "kept.txt" is accepted by its path part, then the module asks for the
    // path once and the creator once, which makes 2. The root with an empty part needs one more to
    // get a name, which makes 3. For "gone.txt" the first call fails and the creator is never
    // reached, so 1.
    const SCase cases[] = {
        {"Main.java", "Main.java", false, VQ_S_PREVIEW_NONE, 0},
        {"gone.txt", "gone.txt", true, VQ_S_PREVIEW_NONE, 1},
        {"kept.txt", "kept.txt", false, S_OK, 2}, // and once more by the creator
        {"", "disc.txt", false, S_OK, 3}, // its name comes from the full path
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pathName);
        // Item and file are named separately because they differ in the last case, where the item
        // has no name and the file is "disc.txt".
        auto item = MakeChild(Root(), qbwin::Utf8ToWide(c.part));
        m_files.Write(c.pathName, "okapi");
        CScanItemSourceTestDouble source(item, m_files.WPath(c.pathName));
        if (c.pathFails)
            source.SetFullPathFailure(E_FAIL);
        EXPECT_EQ(Previews()->CreatePreviews(source, false, nullptr), c.result);
        EXPECT_EQ(source.FullPathCalls(), c.pathCalls);
        // A preview must be there exactly when the result was S_OK, so a refusal may not leave a
        // row behind.
        EXPECT_EQ(Previews()->HasPreviews(item->GetID()), c.result == S_OK);
    }
}

TEST_F(ISPreview, DeletingItemsRemovesPreviewsAndTheirDocuments)
{
    Create();
    // Both texts hold "meerkat", so a single search shows whose document is left after each
    // removal.
    auto [gone, goneHr] = Preview("gone.txt", "meerkat");
    auto [kept, keptHr] = Preview("kept.txt", "meerkat burrow");
    ASSERT_EQ(goneHr, S_OK);
    ASSERT_EQ(keptHr, S_OK);
    ASSERT_EQ(Module()->DeleteIS({gone->GetID()}), S_OK);
    EXPECT_FALSE(Previews()->HasPreviews(gone->GetID()));
    EXPECT_EQ(Find(L"meerkat"), Ids{kept->GetID()});
    // Clears the item's preview and its document while the item itself stays, unlike DeleteIS
    // above.
    EXPECT_EQ(Previews()->ClearISData(kept->GetID()), S_OK);
    EXPECT_EQ(Find(L"meerkat"), Ids{});
    Save();
    Close();
    // Read with SQL from the closed file: neither way of removing may leave a row in the table.
    EXPECT_EQ(QueryFileScalar("select count(*) from tblCM_ISPreview_Data"), 0);
}

// Previews made, replaced and deleted (with their item) in a savepoint taken back are as they
// were, stored and in the index, after the save and after reopening.
TEST_F(ISPreview, ASavepointTakenBackLeavesThePreviewsAsTheyWere)
{
    Create();
    auto [replaced, replacedHr] = Preview("replaced.txt", "walrus");
    auto [deleted, deletedHr] = Preview("deleted.txt", "narwhal");
    ASSERT_EQ(replacedHr, S_OK);
    ASSERT_EQ(deletedHr, S_OK);
    Save();
    // Declared outside the lambda because the id is needed after the savepoint is taken back, to
    // show that the item made inside it has no preview.
    ULONGLONG made = 0;
    TakeBack([&] {
        // The file on disk keeps "manatee" after the savepoint is taken back, so the "walrus" read
        // at the end can only come from the stored preview.
        m_files.Write("replaced.txt", "manatee");
        CScanItemSourceTestDouble again(replaced, m_files.WPath("replaced.txt"));
        ASSERT_EQ(Previews()->CreatePreviews(again, true, nullptr), S_OK);
        ASSERT_EQ(Module()->DeleteIS({deleted->GetID()}), S_OK);
        const auto [item, hr] = Preview("made.txt", "dugong");
        EXPECT_EQ(hr, S_OK);
        made = item->GetID();
        // Shows that the changes really reached the index inside the savepoint; otherwise the
        // later checks would pass with nothing to take back.
        EXPECT_EQ(Find(L"walrus OR narwhal"), Ids{});
    });
    CheckTakenBackSavedAndReopened([&] {
        EXPECT_EQ(Find(L"walrus"), Ids{replaced->GetID()});
        EXPECT_EQ(Find(L"narwhal"), Ids{deleted->GetID()});
        EXPECT_EQ(Find(L"manatee OR dugong"), Ids{});
        CISPreviewDataVector previews;
        ASSERT_EQ(Previews()->GetPreviews(replaced->GetID(), previews), S_OK);
        ASSERT_EQ(previews.size(), 1u);
        EXPECT_EQ(ReadAll(previews[0]), "walrus");
        EXPECT_TRUE(Previews()->HasPreviews(deleted->GetID()));
        EXPECT_FALSE(Previews()->HasPreviews(made));
    });
}

TEST_F(ISPreview, RepairIndexesTextRowsOnly)
{
    Create();
    auto first = MakeChild(Root(), L"first.txt");
    auto second = MakeChild(Root(), L"second.jpg");
    // Loaded before the save because the inserts below need the module's table to be in the file.
    Previews();
    Save();
    Close();
    // Rows written behind the module's back have no documents until the repair.
    ExecuteOnFile("insert into tblCM_ISPreview_Data (ID_IS, ID_PreviewType, BIN_PreviewData) values (" +
                  std::to_string(first->GetID()) + ", 1, X'" + Hex("\xEF\xBB\xBFwombat\r\n") + "')");
    // Both rows hold "wombat" and differ in ID_PreviewType, 1 for text and 0 for the JPEG, so the
    // type alone can keep this row out of the index.
    ExecuteOnFile("insert into tblCM_ISPreview_Data (ID_IS, ID_PreviewType, BIN_PreviewData) values (" +
                  std::to_string(second->GetID()) + ", 0, X'" + Hex("wombat in a jpeg") + "')");
    Open();
    EXPECT_EQ(Find(L"wombat"), Ids{});
    DWORD steps = 0;
    // Two rows are stored, yet one step is expected.
    ASSERT_EQ(Previews()->GetRepairStepCount(Catalog(), steps), S_OK);
    EXPECT_EQ(steps, 1u);
    ASSERT_EQ(Previews()->Repair(Catalog(), nullptr), S_OK);
    EXPECT_EQ(Find(L"wombat"), Ids{first->GetID()});
    SRepairProblem problem;
    EXPECT_EQ(Previews()->CheckModule(problem), S_FALSE);

    std::shared_ptr<void> out;
    // The module must answer for its own interface and for repair and clearing, but not for that
    // of the full-text module, which is a different module in the same catalogue.
    for (const auto& [iid, answers] : std::vector<std::pair<GUID, bool>>{{IID_VQISPreviewCatModuleI, true},
                                                                         {IID_VQISFTIndexCatModuleI, false},
                                                                         {IID_CVQCatModuleRepairI, true},
                                                                         {IID_CVQCatModuleClearDataI, true}})
        EXPECT_EQ(Previews()->QueryInterface(iid, out), answers);
}

TEST(ISPreviewDocument, FieldsInOrderAndNoFourth)
{
    auto file = std::make_shared<CVQFileMemImpl>();
    // Four bytes: the three of the UTF-8 mark and the "x". The letter is no hex digit, so it ends
    // the escape \xBF instead of becoming part of it.
    file->Write("\xEF\xBB\xBFx", 4);
    auto preview = std::make_shared<CISPreviewDataFileImpl>(kPreviewText, file);
    // Gives the preview a row id of 5 and an item id of 42, different numbers so that fields 0 and
    // 1 cannot be mixed up unnoticed.
    preview->SetStored(5, 42);
    CDocReaderISPreviewPlainTextImpl document(preview);
    ASSERT_EQ(document.GetFieldCount(), 3u);
    const std::vector<std::pair<std::wstring, std::int32_t>> expected = {
        {L"ID_ISPREVIEW", 3}, {L"IS_ID", 3}, {L"IS_PREVIEW_BODY", 7}};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(document.GetFieldInfo(i)->name, expected[i].first);
        EXPECT_EQ(document.GetFieldInfo(i)->kind, expected[i].second);
    }
    VARIANT value;
    ASSERT_EQ(document.GetFieldValue(0, value), S_OK);
    EXPECT_EQ(value.ullVal, 5u);
    ASSERT_EQ(document.GetFieldValue(1, value), S_OK);
    EXPECT_EQ(value.ullVal, 42u);
    // Valid indexes are 0 to 2, so 3 is the first one past the end and must be refused.
    EXPECT_EQ(document.GetFieldValue(3, value), E_INVALIDARG);
}

TEST(ISPreviewConverter, AddsTheItemIndexAndCanRunTwice)
{
    ScopedTempDir dir;
    RKDB::CDBEngineSQLiteImpl engine;
    auto connection = engine.CreateConnection();
    ASSERT_EQ(connection->Create(dir.WPath("old.vqdb")), S_OK);
    // Has to come before the lookup, which searches the registry's pool of converters.
    RegisterCatalogObjects();
    std::vector<CDSDataConverterPtr> found;
    CCatalogRegistry::Instance().GetConvertersPool().FindConverters(GUID_DS_ISPreview, 0x0100, found);
    // ASSERT rather than EXPECT, because found[0] is used from here on.
    ASSERT_EQ(found.size(), 1u) << "registered for version 1.0";
    {
        // A file without the table: nothing to do.
        auto bare = engine.CreateConnection();
        ASSERT_EQ(bare->Create(dir.WPath("bare.vqdb")), S_OK);
        EXPECT_EQ(found[0]->Convert(std::make_shared<CFilesLayoutTestDouble>(bare)), S_OK);
    }
    auto layout = std::make_shared<CFilesLayoutTestDouble>(connection);
    // The table as the converter is to find it: the columns are there, the index on the item id is
    // not.
    ASSERT_EQ(RKDB::ExecuteSQL(*connection,
                               L"CREATE TABLE tblCM_ISPreview_Data (ID_IS BIGINT, ID_PreviewType INTEGER, "
                               L"BIN_PreviewData BINARY)"),
              S_OK);
    // Counts by index name and table name together, so an index of that name on another table
    // would not pass.
    const auto indexCount = [&] {
        VARIANT v;
        EXPECT_EQ(RKDB::ExecuteScalar(*connection,
                                      L"select count(*) from sqlite_master where type='index' and "
                                      L"name='IDX_ISPREVIEW_ID_IS' and tbl_name='tblCM_ISPreview_Data'",
                                      v),
                  S_OK);
        std::int64_t n = -1;
        RKDB::VariantToInt64OrThrow(v, n);
        return n;
    };
    ASSERT_EQ(indexCount(), 0);
    EXPECT_EQ(found[0]->Convert(layout), S_OK);
    EXPECT_EQ(indexCount(), 1);
    // SQLite refuses to create an index whose name is taken, so the converter must cope with one
    // that is already there: S_OK again, and still one index.
    EXPECT_EQ(found[0]->Convert(layout), S_OK);
    EXPECT_EQ(indexCount(), 1);
}

} // namespace
