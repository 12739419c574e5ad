/*
 * Checks item notes at three levels: the bytes a note is stored as, the document it gives the
 * full-text index, and the notes module inside a real catalogue. The catalogue tests share one
 * fixture, whose Note adds a note and then updates it with its text. What the module holds is read
 * back through Texts and what the index holds through Find, because a note lives in both places
 * and the two must agree. Where the file itself matters, a test saves, closes the catalogue and
 * only then queries it with SQL. The last test needs no catalogue and runs the data converter on a
 * bare table.
 */
#include "catalog/module/CatalogGuids.h"
#include "catalog/notes/CDocReaderISNoteImpl.h"
#include "catalog/notes/CVQCatModuleISNotesImpl.h"
#include "catalog/notes/CVQISNoteImpl.h"
#include "catalog/registry/CCatalogRegistry.h"
#include "catalog/startup/CatalogStartup.h"
#include "database/interfaces/RecordValueConv.h"
#include "database/interfaces/SqlHelpers.h"
#include "database/sqlite/CDBEngineSQLiteImpl.h"
#include "testsupport/ScopedTempDir.h"
#include "testsupport/catalog/CFilesLayoutTestDouble.h"
#include "core/archive/VQArchive.h"
#include "core/resources/VQResources.h"
#include "fulltext/service/CVQSearchEngine.h"
#include "model/attrinfo/AttrInfoRegistration.h"
#include "platform/win/StrConv.h"
#include "testsupport/catalog/ItemCatalogFixture.h"
#include "testsupport/fulltext/FullTextTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <set>

namespace {

using Bytes = std::vector<BYTE>;
using Ids = std::vector<std::uint64_t>;

// Gives the stored form of a note with this text. The ids 7 and 9 do not show up in the expected
// bytes below, so the result depends on the text alone; the repair test relies on that to write a
// row for another item.
Bytes Stored(const std::wstring& text)
{
    CVQISNoteImpl note(7, 9, text);
    Bytes buffer;
    std::size_t size = 0;
    SaveBufSerializable(note, buffer, size);
    // The reported size, not the buffer's length, says how many bytes belong to the note, so the
    // buffer is cut to it before it is compared or written as hex.
    buffer.resize(size);
    return buffer;
}

// Works in both directions: the text must give exactly these bytes, and these bytes must give the
// text back. A change of the format that saves and loads consistently would still fail here, as it
// would no longer read existing files.
TEST(ISNoteBlob, GoldenBytesReadBack)
{
    struct Case {
        const char* name;
        std::wstring text;
        Bytes bytes;
    };
    // The framing is eight bytes: the number 31, then the payload length, both little-endian. The
    // payload is a six-byte header, the text in 16-bit units and a two-byte terminator. Empty text
    // gives 6 + 0 + 2 = 8; the second text has four units, as the last character takes two, and
    // gives 6 + 8 + 2 = 16.
    const std::vector<Case> cases = {
        {"empty", L"", {31, 0, 0, 0, 8, 0, 0, 0, 0x00, 0x01, 0, 0, 0, 0, 0, 0}},
        // e-diaeresis, a CJK ideograph, and U+1F600 as a surrogate pair (four bytes).
        {"beyond ASCII",
         std::wstring{L'\u00EB', L'\u65E5', static_cast<wchar_t>(0x1F600)},
         {31, 0, 0, 0, 16, 0, 0, 0, 0x00, 0x01, 0, 0, 0, 0, 0xEB, 0x00, 0xE5, 0x65, 0x3D, 0xD8, 0x00, 0xDE, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Stored(c.text), c.bytes);
        // Starts with another text, so that loading the empty note has to replace it and cannot
        // pass by doing nothing.
        CVQISNoteImpl loaded(1, 2, L"previous");
        ASSERT_TRUE(LoadBufSerializable(loaded, c.bytes.data(), c.bytes.size()));
        EXPECT_EQ(loaded.GetText(), c.text);
    }
}

// A refused load must leave the note as it was, so those cases expect the initial "kept". The
// accepted ones replace it.
TEST(ISNoteBlob, DamagedFormsAreRefusedOrEmpty)
{
    struct Case {
        const char* name;
        Bytes bytes;
        bool loads;
        std::wstring text;
    };
    // A length of zero counts as a note without text, but a length of 4 cannot hold the six-byte
    // header and is refused. A length of 40 is refused because only 8 bytes follow the framing. A
    // missing terminator is tolerated: the payload of 8 less the header leaves one unit, which
    // becomes "a".
    const std::vector<Case> cases = {
        {"shorter than the framing", {31, 0, 0, 0, 8, 0, 0}, false, L"kept"},
        {"length zero", {31, 0, 0, 0, 0, 0, 0, 0}, true, L""},
        {"another record", {30, 0, 0, 0, 8, 0, 0, 0, 0x00, 0x01, 0, 0, 0, 0, 0, 0}, false, L"kept"},
        {"payload shorter than its header", {31, 0, 0, 0, 4, 0, 0, 0, 0x00, 0x01, 0, 0}, false, L"kept"},
        {"length past the end", {31, 0, 0, 0, 40, 0, 0, 0, 0x00, 0x01, 0, 0, 0, 0, 'a', 0}, false, L"kept"},
        {"no terminator", {31, 0, 0, 0, 8, 0, 0, 0, 0x00, 0x01, 0, 0, 0, 0, 'a', 0}, true, L"a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CVQISNoteImpl note(1, 2, L"kept");
        EXPECT_EQ(LoadBufSerializable(note, c.bytes.data(), c.bytes.size()), c.loads);
        EXPECT_EQ(note.GetText(), c.text);
    }
}

TEST(ISNoteDocument, FieldsInOrderAndNoFourth)
{
    CDocReaderISNoteImpl document(std::make_shared<CVQISNoteImpl>(5, 42, L"body text"));
    ASSERT_EQ(document.GetFieldCount(), 3u);
    // The order matters as well as the names, because the values below are fetched by index: 0 is
    // the note's own id, 1 the item's and 2 the text.
    const std::vector<std::pair<std::wstring, std::int32_t>> expected = {
        {L"ID_ISNOTE", 3}, {L"IS_ID", 3}, {L"IS_NOTE_BODY", 7}};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        // Stops the test before the pointer is used; an index without a field gives null, as the
        // last check shows for 3.
        ASSERT_TRUE(document.GetFieldInfo(i));
        EXPECT_EQ(document.GetFieldInfo(i)->name, expected[i].first);
        EXPECT_EQ(document.GetFieldInfo(i)->kind, expected[i].second);
    }
    VARIANT value;
    ASSERT_EQ(document.GetFieldValue(0, value), S_OK);
    EXPECT_EQ(value.ullVal, 5u);
    ASSERT_EQ(document.GetFieldValue(1, value), S_OK);
    EXPECT_EQ(value.ullVal, 42u);
    ASSERT_EQ(document.GetFieldValue(2, value), S_OK);
    EXPECT_EQ(value.bstrVal, L"body text");
    EXPECT_EQ(document.GetFieldValue(3, value), E_INVALIDARG);
    EXPECT_EQ(document.GetFieldInfo(3), nullptr);
}

class ISNotes : public ::testing::Test, public ItemCatalogFixture {
protected:
    ISNotes() : ItemCatalogFixture(std::vector<GUID>{}) {}
    // Closes the catalogue also when a failed ASSERT left the test early. Tests that end with
    // Close of their own reach it a second time.
    ~ISNotes() override { Close(); }
    static void SetUpTestSuite()
    {
        SetRCDllFolder(QB_DATA_DIR L"/rcdll");
        RegisterISAttributes();
    }
    static void TearDownTestSuite() { SetRCDllFolder(L""); }

    // Asks the fixture anew at each call instead of keeping the module, since tests close and
    // reopen the catalogue between calls.
    std::shared_ptr<CVQCatModuleISNotesImpl> Notes() { return LoadedModule<CVQCatModuleISNotesImpl>(GUID_CM_ISNotes); }
    // Returns the ids of the items, not of the notes, whose note text matches. They come from a
    // set, so they are in ascending order and an item with several matching notes appears once.
    Ids Find(const std::wstring& word)
    {
        Notes(); // the index is open while the module is loaded
        // The made-up id must be gone afterwards: a search that only added to the set would fail
        // even the checks that expect no hits.
        std::set<std::uint64_t> found{999999};
        const HRESULT hr =
            CVQSearchEngine::Instance().SearchAll(fttest::TextQuery(word, L"IS_NOTE_BODY"), nullptr, found);
        EXPECT_TRUE(SUCCEEDED(hr)) << std::hex << hr;
        return Ids(found.begin(), found.end());
    }
    // Adds an empty note to the item, which already gives it a row, then stores the text with an
    // update. It uses EXPECT because the ASSERT macros return without a value; the null check
    // stands in for them, so a caller may get null.
    CVQISNotePtr Note(std::uint64_t itemId, const std::wstring& text)
    {
        CVQISNotePtr note;
        EXPECT_TRUE(Notes()->AddISNote(itemId, note))
            << qbwin::WideToUtf8(CVQErrorGlobal::Snapshot().GetDescription());
        if (!note)
            return nullptr;
        note->SetText(text);
        EXPECT_TRUE(Notes()->UpdateISNote(note));
        return note;
    }
    // The texts of the item's notes as the module lists them; the tests expect the order in which
    // the notes were added.
    std::vector<std::wstring> Texts(std::uint64_t itemId)
    {
        std::vector<CVQISNotePtr> notes;
        EXPECT_TRUE(Notes()->GetISNotes(itemId, notes));
        std::vector<std::wstring> texts;
        for (const auto& note : notes)
            texts.push_back(note->GetText());
        return texts;
    }
};

TEST_F(ISNotes, NotesAreStoredSearchedAndReloaded)
{
    Create();
    auto item = MakeChild(Root(), L"holiday.jpg");
    auto other = MakeChild(Root(), L"other.jpg");
    CVQISNotePtr empty;
    // A note counts from the moment it is added, before it has any text: it has a row id, the item
    // reports notes and the module is modified.
    ASSERT_TRUE(Notes()->AddISNote(item->GetID(), empty));
    EXPECT_NE(empty->GetRowID(), 0u);
    EXPECT_TRUE(Notes()->HasISNotes(item->GetID()));
    EXPECT_FALSE(Notes()->HasISNotes(other->GetID()));
    EXPECT_TRUE(Notes()->IsModified());
    auto second = Note(item->GetID(), L"sunset over the harbour");
    Note(other->GetID(), L"lighthouse");

    // Run in three states, so that the notes and the index must give the same answers before the
    // save, after it and from the reopened file.
    const auto check = [&](const char* when) {
        SCOPED_TRACE(when);
        EXPECT_EQ(Texts(item->GetID()), (std::vector<std::wstring>{L"", L"sunset over the harbour"}));
        EXPECT_EQ(Find(L"harbour"), Ids{item->GetID()});
        EXPECT_EQ(Find(L"lighthouse"), Ids{other->GetID()});
        EXPECT_EQ(Find(L"nothinglikethis"), Ids{});
    };
    check("open since creation");
    Save();
    EXPECT_FALSE(Notes()->IsModified());
    check("after save");
    Close();
    // Three rows: the empty note and the one with text on the first item, and the one on the other
    // item.
    EXPECT_EQ(QueryFileScalar("select count(*) from tblCM_ISNotes_Data"), 3);
    // The first row is the empty note: 8 bytes of framing, 6 of header and 2 of terminator make
    // 16.
    EXPECT_EQ(QueryFileScalar("select length(BIN_Note) from tblCM_ISNotes_Data order by rowid limit 1"), 16);
    // The table and the index are entered as two data sources, each with its own GUID. The version
    // 257 is 0x0101, one above the 0x0100 that the converter test below looks up.
    EXPECT_EQ(QueryFileScalar("select count(*) from tblDSInfo where STR_GUID='{2358F7B9-8DF8-4E7F-9461-0D92DF89D604}' "
                        "and STR_UFN='IS Notes' and NUM_Version=257 and STR_Vendor='Morvanta'"),
              1);
    EXPECT_EQ(QueryFileScalar("select count(*) from tblDSInfo where STR_GUID='{F3B67893-274D-47E0-AEF1-FA4EDCB715CB}' "
                        "and STR_UFN='IS Notes Index' and NUM_Version=257"),
              1);
    Open();
    check("after reopening");

    // A changed text replaces the note's document.
    second->SetText(L"sunrise");
    // The note object was made before the catalogue was closed, yet it still updates its row
    // through the reopened module. The old word must no longer be found, or the index would hold
    // both texts.
    ASSERT_TRUE(Notes()->UpdateISNote(second));
    EXPECT_EQ(Find(L"harbour"), Ids{});
    EXPECT_EQ(Find(L"sunrise"), Ids{item->GetID()});
}

// Notes added, changed and deleted in a savepoint taken back (also with the item they belong
// to) are as they were, in the table and in the index, after the save and after reopening.
TEST_F(ISNotes, ASavepointTakenBackLeavesTheNotesAsTheyWere)
{
    Create();
    auto item = MakeChild(Root(), L"a.txt");
    auto folder = MakeFolder(Root(), L"folder");
    auto inner = MakeChild(folder, L"inner.txt");
    auto changed = Note(item->GetID(), L"heron");
    auto deleted = Note(item->GetID(), L"egret");
    Note(inner->GetID(), L"stork");
    Save();
    // Covers adding, changing and deleting a note directly, and deleting one along with its item
    // by way of the folder above it. The search at the end proves that the deletions had reached
    // the index, so there is something to take back.
    TakeBack([&] {
        Note(item->GetID(), L"added crane");
        changed->SetText(L"changed pelican");
        EXPECT_TRUE(Notes()->UpdateISNote(changed));
        EXPECT_TRUE(Notes()->DeleteISNote(deleted));
        EXPECT_EQ(Module()->DeleteIS({folder->GetID()}), S_OK);
        EXPECT_EQ(Find(L"stork OR egret"), Ids{});
    });
    CheckTakenBackSavedAndReopened([&] {
        // The deleted note must return to its old place after "heron", and the changed one must
        // have its old text although the note object was given the new one.
        EXPECT_EQ(Texts(item->GetID()), (std::vector<std::wstring>{L"heron", L"egret"}));
        EXPECT_EQ(Texts(inner->GetID()), (std::vector<std::wstring>{L"stork"}));
        EXPECT_EQ(Find(L"heron"), Ids{item->GetID()});
        EXPECT_EQ(Find(L"egret"), Ids{item->GetID()});
        EXPECT_EQ(Find(L"stork"), Ids{inner->GetID()});
        EXPECT_EQ(Find(L"crane OR pelican"), Ids{});
    });
    // A note added after it is a note of its own.
    Note(item->GetID(), L"later ibis");
    Save();
    EXPECT_EQ(Texts(item->GetID()), (std::vector<std::wstring>{L"heron", L"egret", L"later ibis"}));
    EXPECT_EQ(Find(L"ibis"), Ids{item->GetID()});
}

TEST_F(ISNotes, DeletingNotesRemovesRowsAndDocuments)
{
    Create();
    auto item = MakeChild(Root(), L"a.txt");
    auto note = Note(item->GetID(), L"gondola");
    ASSERT_TRUE(Notes()->DeleteISNote(note));
    EXPECT_EQ(Find(L"gondola"), Ids{});
    EXPECT_FALSE(Notes()->HasISNotes(item->GetID()));
    // Its row is gone: the update changes nothing and the index stays without it.
    note->SetText(L"gondola again");
    EXPECT_FALSE(Notes()->UpdateISNote(note));
    EXPECT_EQ(Find(L"gondola"), Ids{});

    Note(item->GetID(), L"first canal");
    Note(item->GetID(), L"second canal");
    // Removes both notes with one call; they share the word "canal", so a single search shows
    // whether either document was left behind.
    ASSERT_TRUE(Notes()->DeleteISNotes(item->GetID()));
    EXPECT_EQ(Texts(item->GetID()), std::vector<std::wstring>{});
    EXPECT_EQ(Find(L"canal"), Ids{});
}

// Only the folder's id is passed to the deletion while the note belongs to the item inside it, so
// the module has to follow the whole subtree. The second "zebra" note shows that it removes no
// more than that.
TEST_F(ISNotes, DeletingAnItemRemovesItsNotesAndTheirDocuments)
{
    Create();
    auto folder = MakeFolder(Root(), L"folder");
    auto inner = MakeChild(folder, L"inner.txt");
    auto kept = MakeChild(Root(), L"kept.txt");
    Note(inner->GetID(), L"zebra");
    Note(kept->GetID(), L"zebra crossing");
    ASSERT_EQ(Module()->DeleteIS({folder->GetID()}), S_OK);

    EXPECT_FALSE(Notes()->HasISNotes(inner->GetID()));
    EXPECT_EQ(Find(L"zebra"), Ids{kept->GetID()});
    Save();
    Close();
    EXPECT_EQ(QueryFileScalar("select count(*) from tblCM_ISNotes_Data"), 1);
}

TEST_F(ISNotes, RepairRebuildsTheIndexFromTheTable)
{
    Create();
    // Repairing an index that was never written succeeds and adds nothing.
    DWORD steps = 99;
    // The count starts at 99 so that the 0 checked next must have been written by the call.
    ASSERT_EQ(Notes()->GetRepairStepCount(Catalog(), steps), S_OK);
    EXPECT_EQ(steps, 0u);
    EXPECT_EQ(Notes()->Repair(Catalog(), nullptr), S_OK);
    EXPECT_EQ(Find(L"anything"), Ids{});

    auto first = MakeChild(Root(), L"first.txt");
    auto second = MakeChild(Root(), L"second.txt");
    Note(first->GetID(), L"walrus");
    Save();
    Close();
    // A row written behind the module's back has no document until the repair.
    std::string hex;
    // Builds the digits for an SQL blob literal, two for each byte, so that 31 becomes "1F". The
    // array has a third place for the terminator that snprintf writes.
    for (BYTE b : Stored(L"walrus tusk")) {
        char two[3];
        std::snprintf(two, sizeof two, "%02X", b);
        hex += two;
    }
    ExecuteOnFile("insert into tblCM_ISNotes_Data (ID_IS, BIN_Note) values (" + std::to_string(second->GetID()) +
                  ", X'" + hex + "')");
    Open();
    // Opening the catalogue does not index the new row; only the repair brings it in. Without this
    // check the next search could pass with a repair that does nothing.
    EXPECT_EQ(Find(L"walrus"), Ids{first->GetID()});
    ASSERT_EQ(Notes()->Repair(Catalog(), nullptr), S_OK);
    EXPECT_EQ(Find(L"walrus"), (Ids{first->GetID(), second->GetID()}));
    ASSERT_EQ(Notes()->GetRepairStepCount(Catalog(), steps), S_OK);
    // One step for each of the two rows now in the table, against 0 when it was empty.
    EXPECT_EQ(steps, 2u);
    SRepairProblem problem;
    // S_FALSE is the answer when the check finds no problem.
    EXPECT_EQ(Notes()->CheckModule(problem), S_FALSE);
}

TEST_F(ISNotes, AnswersItsInterfacesAndClearsAnItemsData)
{
    Create();
    auto item = MakeChild(Root(), L"x.txt");
    Note(item->GetID(), L"quokka");
    std::shared_ptr<void> out;
    // The notes module answers for notes, repair and clearing data, but must refuse the interface
    // of the items module.
    for (const auto& [iid, answers] : std::vector<std::pair<GUID, bool>>{{IID_CVQCatModuleISNotesI, true},
                                                                         {IID_CVQCatModuleRepairI, true},
                                                                         {IID_CVQCatModuleClearDataI, true},
                                                                         {IID_CVQCatModuleISI, false}})
        EXPECT_EQ(Notes()->QueryInterface(iid, out), answers);
    std::shared_ptr<CVQCatModuleInfoI> info;
    Notes()->GetModuleInfo(info);
    ASSERT_TRUE(info);
    EXPECT_EQ(Notes()->GetModuleGUID(), GUID_CM_ISNotes);
    // Clearing an item's data must take its note out of the index too, while the item itself is
    // not deleted.
    EXPECT_EQ(Notes()->ClearISData(item->GetID()), S_OK);
    EXPECT_EQ(Find(L"quokka"), Ids{});
}


TEST(ISNotesConverter, AddsTheItemIndexAndCanRunTwice)
{
    ScopedTempDir dir;
    RKDB::CDBEngineSQLiteImpl engine;
    auto connection = engine.CreateConnection();
    ASSERT_EQ(connection->Create(dir.WPath("old.vqdb")), S_OK);
    // The table in its older shape, without an index on the item id; the count of 0 below confirms
    // that the index found later comes from the converter.
    ASSERT_EQ(RKDB::ExecuteSQL(*connection, L"CREATE TABLE tblCM_ISNotes_Data (ID_IS BIGINT, BIN_Note BINARY)"), S_OK);
    const auto indexCount = [&] {
        VARIANT v;
        EXPECT_EQ(RKDB::ExecuteScalar(*connection,
                                      L"select count(*) from sqlite_master where type='index' and "
                                      L"name='IDX_ISNOTES_ID_IS' and tbl_name='tblCM_ISNotes_Data'",
                                      v),
                  S_OK);
        std::int64_t n = -1;
        RKDB::VariantToInt64OrThrow(v, n);
        return n;
    };
    ASSERT_EQ(indexCount(), 0);
    // Fills the registry's pool of converters, so it has to come before the search in it.
    RegisterCatalogObjects();
    std::vector<CDSDataConverterPtr> found;
    CCatalogRegistry::Instance().GetConvertersPool().FindConverters(GUID_DS_ISNotes, 0x0100, found);
    ASSERT_EQ(found.size(), 1u) << "registered for version 1.0";
    const CDSDataConverterPtr& converter = found[0];
    // Hands the converter the open connection in place of a catalogue's files.
    auto layout = std::make_shared<CFilesLayoutTestDouble>(connection);
    ASSERT_EQ(converter->Convert(layout), S_OK) << qbwin::WideToUtf8(CVQErrorGlobal::Snapshot().GetDescription());
    EXPECT_EQ(indexCount(), 1);
    // A second run over a table that already has the index must succeed and leave exactly one.
    EXPECT_EQ(converter->Convert(layout), S_OK);
    EXPECT_EQ(indexCount(), 1);
}

} // namespace
