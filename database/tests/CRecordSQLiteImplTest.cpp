/*
 * Drives SQLite records through the database interfaces, on in-memory databases, and checks both
 * the SQL they send and the values that come back. A record starts from a record set, either as a
 * new row or as the current one, or from a separate adder bound to a table name. Values are set by
 * column name and nothing is written until Update. The tests then compare logged statement text or
 * read the rows back through a fresh select. Statement logs are opened after the seeding inserts,
 * so those never enter the counts.
 */
#include "database/sqlite/internal/CRecordSQLiteImpl.h"
#include "database/interfaces/BlobColumns.h"
#include "database/interfaces/CMemBLOBPtr.h"
#include "testsupport/database/DbTestSupport.h"

#include <gtest/gtest.h>

using namespace RKDB;
using dbtest::Bstr;
using dbtest::Exec;
using dbtest::I8;

namespace {

// Gives each test its own connection and an empty tblX, so row ids start at 1 and the tests can
// state them as fixed numbers.
class RecordTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        c = dbtest::OpenMemory();
        // STR_Title must stay UNIQUE: the REPLACE case and the violation case both depend on it.
        // The order of the columns matters too, since the expected statements name them in table
        // order.
        Exec(*c, L"CREATE TABLE tblX ( ID_Parent BIGINT , STR_Title VARCHAR UNIQUE , NUM_Attrs BIGINT , "
                 L"DAT_Made TIMESTAMP , BIN_Content BINARY )");
    }

    // Returns the set already moved to its first row. MoveFirst is expected to give S_OK on an
    // empty result as well, as the "where 0" query shows. The checks are EXPECT because gtest's
    // ASSERT macros need a function that returns void.
    std::shared_ptr<CRecordSetI> Select(const std::wstring& sql)
    {
        auto cmd = c->CreateCommand();
        cmd->SetText(sql);
        std::shared_ptr<CRecordSetI> rs;
        EXPECT_EQ(cmd->Execute(rs), S_OK);
        EXPECT_EQ(rs->MoveFirst(), S_OK);
        return rs;
    }

    // The record set is stored in rsKeep so that it outlives this call along with the record. The
    // next call replaces it, so read what you need from an earlier record first.
    std::shared_ptr<CRecordI> First(const std::wstring& sql)
    {
        rsKeep = Select(sql);
        std::shared_ptr<CRecordI> rec;
        EXPECT_EQ(rsKeep->GetRecord(rec), S_OK);
        return rec;
    }

    std::shared_ptr<CConnectionI> c;
    std::shared_ptr<CRecordSetI> rsKeep;
};

} // namespace

TEST_F(RecordTest, InsertNamesOnlyTheChangedColumnsAndGivesTheRowId)
{
    Exec(*c, L"INSERT INTO tblX ( STR_Title ) VALUES ( 'first' )");
    // No row matches, but the set still knows the columns of tblX, which is what new records are
    // built from.
    auto rs = Select(L"select * from tblX where 0");
    dbtest::StatementLog log(*c);
    std::shared_ptr<CRecordI> rec;
    ASSERT_EQ(rs->NewRecord(rec), S_OK);
    ASSERT_EQ(rec->SetValue(L"ID_Parent", I8(4)), S_OK);
    ASSERT_EQ(rec->SetValue(L"STR_Title", Bstr(L"second")), S_OK);
    ASSERT_EQ(rec->Update(), S_OK);
    LONGLONG rowId = 0;
    ASSERT_EQ(rec->GetRowID(rowId), S_OK);
    // 'first' took row id 1, so the new row gets 2.
    EXPECT_EQ(rowId, 2);

    // The title 'second' is already taken, so REPLACE removes that row and inserts another with
    // ID_Parent 5 instead of 4. A plain insert would break the UNIQUE rule here.
    ASSERT_EQ(rs->NewReplaceRecord(rec), S_OK);
    ASSERT_EQ(rec->SetValue(L"ID_Parent", I8(5)), S_OK);
    ASSERT_EQ(rec->SetValue(L"STR_Title", Bstr(L"second")), S_OK);
    ASSERT_EQ(rec->Update(), S_OK);
    // Two of the five columns were set, so two are named. The log is taken before the select
    // below, which keeps that query out of the comparison.
    const std::vector<std::string> expected = {"INSERT INTO tblX ( ID_Parent , STR_Title ) VALUES ( ?,?)",
                                               "REPLACE INTO tblX ( ID_Parent , STR_Title ) VALUES ( ?,?)"};
    EXPECT_EQ(log.Take(), expected);
    VARIANT v;
    ASSERT_EQ(First(L"select ID_Parent from tblX where STR_Title='second'")->GetValue(0, v), S_OK);
    EXPECT_EQ(v.llVal, 5);

    // With nothing changed there is nothing to insert: the statement is refused.
    ASSERT_EQ(rs->NewRecord(rec), S_OK);
    EXPECT_EQ(rec->Update(), E_FAIL);
    ASSERT_EQ(First(L"select count(*) from tblX")->GetValue(0, v), S_OK);
    // 'first' and the replaced 'second' remain; the refused insert added nothing.
    EXPECT_EQ(v.llVal, 2);
}

TEST_F(RecordTest, RecordAddInsertsRowAfterRowWithOnePreparedStatement)
{
    // The adder needs no select first: it is created straight from the table name.
    std::shared_ptr<CRecordAddI> add;
    ASSERT_EQ(c->CreateRecordAdd(L"tblX", add), S_OK);
    dbtest::StatementLog log(*c);
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(add->PrepareNew(), S_OK);
        ASSERT_EQ(add->SetValue(L"STR_Title", Bstr(L"t" + std::to_wstring(i))), S_OK);
        ASSERT_EQ(add->Update(), S_OK);
        LONGLONG rowId = 0;
        ASSERT_EQ(add->GetRowID(rowId), S_OK);
        EXPECT_EQ(rowId, i + 1);
    }
    // The same single column is set in each round, so the three inserts share one text. Nothing is
    // set after the loop, so the next Update sends the last title, "t2", a second time and runs
    // into the UNIQUE rule.
    EXPECT_EQ(log.CountOf("INSERT INTO tblX ( STR_Title ) VALUES ( ?)"), 3u);
    // A UNIQUE violation maps to its code; the record goes on working afterwards.
    EXPECT_EQ(add->Update(), static_cast<HRESULT>(0x808A0077u));
    // A new title is enough to recover from the failed Update; PrepareNew is not called again.
    ASSERT_EQ(add->SetValue(L"STR_Title", Bstr(L"t9")), S_OK);
    EXPECT_EQ(add->Update(), S_OK);
}

TEST_F(RecordTest, UpdatesTwoRowsThroughOneRecordSetEachByItsRowId)
{
    Exec(*c, L"INSERT INTO tblX ( STR_Title , NUM_Attrs ) VALUES ( 'a' , 1 )");
    Exec(*c, L"INSERT INTO tblX ( STR_Title , NUM_Attrs ) VALUES ( 'b' , 2 )");
    Exec(*c, L"INSERT INTO tblX ( STR_Title , NUM_Attrs ) VALUES ( 'c' , 3 )");
    // The loop changes NUM_Attrs, the column this query filters and sorts by. Rows a and b must
    // still come out once each, although their new values 10 and 20 no longer match the filter.
    auto rs = Select(L"select * from tblX where NUM_Attrs < 3 order by NUM_Attrs");
    dbtest::StatementLog log(*c);
    for (int row = 0; row < 2; ++row) {
        ASSERT_FALSE(rs->IsEOF());
        std::shared_ptr<CRecordI> rec;
        ASSERT_EQ(rs->GetRecord(rec), S_OK);
        VARIANT attrs;
        ASSERT_EQ(rec->GetValue(L"NUM_Attrs", attrs), S_OK);
        ASSERT_EQ(rec->SetValue(L"NUM_Attrs", I8(attrs.llVal * 10)), S_OK);
        ASSERT_EQ(rec->SetValue(L"ID_Parent", I8(7)), S_OK);
        ASSERT_EQ(rec->Update(), S_OK);
        ASSERT_EQ(rs->MoveNext(), S_OK);
    }
    EXPECT_TRUE(rs->IsEOF());
    // NUM_Attrs was set first, yet the text follows table order. The row id is a parameter, so
    // both rows give the same text.
    EXPECT_EQ(log.CountOf("UPDATE tblX SET ID_Parent=? , NUM_Attrs=? where rowid=?"), 2u);

    auto check = Select(L"select STR_Title, NUM_Attrs, ID_Parent from tblX order by rowid");
    // Row c has NUM_Attrs 3 and lies outside the filter. Its untouched 3 and its NULL parent show
    // that neither update reached beyond its own row.
    const std::vector<std::tuple<std::wstring, long long, VARTYPE>> expected = {
        {L"a", 10, VT_I8}, {L"b", 20, VT_I8}, {L"c", 3, VT_NULL}};
    for (const auto& [title, attrs, parentType] : expected) {
        std::shared_ptr<CRecordI> rec;
        ASSERT_EQ(check->GetRecord(rec), S_OK);
        VARIANT t, a, p;
        ASSERT_EQ(rec->GetValue(0, t), S_OK);
        ASSERT_EQ(rec->GetValue(1, a), S_OK);
        ASSERT_EQ(rec->GetValue(2, p), S_OK);
        EXPECT_EQ(t.bstrVal, title);
        EXPECT_EQ(a.llVal, attrs);
        EXPECT_EQ(p.vt, parentType);
        ASSERT_EQ(check->MoveNext(), S_OK);
    }
}

TEST_F(RecordTest, TextDatesAndBlobsRoundTrip)
{
    // Mixes accented, Japanese and emoji characters with a lone low surrogate, which well-formed
    // UTF-8 cannot express. The conversion to and from the database has to keep even that one.
    const std::wstring title = L"Grüße – 日本語 🎵 \xDC80";
    // The fraction is 41/64, which a double holds exactly, so the comparison below can demand
    // equality.
    const DATE made = 45123.640625;
    // Zero bytes at the start and in the middle would cut the content short if it were handled as
    // a terminated string.
    const std::vector<BYTE> bytes = {0, 1, 2, 0xFF, 0, 0x80};
    std::shared_ptr<CRecordAddI> add;
    ASSERT_EQ(c->CreateRecordAdd(L"tblX", add), S_OK);
    ASSERT_EQ(add->SetValue(L"STR_Title", Bstr(title)), S_OK);
    ASSERT_EQ(add->SetValue(L"DAT_Made", qbwin::MakeVariantDate(made)), S_OK);
    WriteBlobColumn(*add, L"BIN_Content", MakeBlobBuffer(bytes), bytes.size());
    ASSERT_EQ(add->Update(), S_OK);
    // The adder goes on without PrepareNew. Title and BLOB are both set again for each row, so
    // neither check sees a value left from the row before.
    ASSERT_EQ(add->SetValue(L"STR_Title", Bstr(L"empty")), S_OK);
    WriteBlobColumn(*add, L"BIN_Content", MakeBlobBuffer({}), 0);
    ASSERT_EQ(add->Update(), S_OK);
    ASSERT_EQ(add->SetValue(L"STR_Title", Bstr(L"null")), S_OK);
    ASSERT_EQ(add->SetValue(L"BIN_Content", qbwin::MakeVariantNull()), S_OK);
    ASSERT_EQ(add->Update(), S_OK);

    auto rec = First(L"select * from tblX where rowid=1");
    VARIANT t, d;
    ASSERT_EQ(rec->GetValue(L"STR_Title", t), S_OK);
    EXPECT_EQ(t.vt, VT_BSTR);
    EXPECT_EQ(t.bstrVal, title);
    ASSERT_EQ(rec->GetValue(L"DAT_Made", d), S_OK);
    EXPECT_EQ(d.vt, VT_DATE);
    EXPECT_EQ(d.date, made);
    std::vector<BYTE> read;
    ULONGLONG size = 0;
    ReadBlobColumn(*rec, L"BIN_Content", read, size);
    EXPECT_EQ(read, bytes);
    EXPECT_EQ(size, bytes.size());
    ASSERT_EQ(rec->GetValueSize(L"BIN_Content", size), S_OK);
    EXPECT_EQ(size, bytes.size());

    // A zero-length BLOB is an empty BLOB, not an error and not NULL.
    rec = First(L"select * from tblX where rowid=2");
    VARIANT b;
    ASSERT_EQ(rec->GetValue(L"BIN_Content", b), S_OK);
    ASSERT_EQ(b.vt, VT_UNKNOWN);
    // Filled with wrong values on purpose: the checks below pass only if the read itself clears
    // the buffer and sets the size to 0.
    read = {9};
    size = 99;
    ReadBlobColumn(*rec, L"BIN_Content", read, size);
    EXPECT_TRUE(read.empty());
    EXPECT_EQ(size, 0u);

    rec = First(L"select * from tblX where rowid=3");
    ASSERT_EQ(rec->GetValue(L"BIN_Content", b), S_OK);
    EXPECT_EQ(b.vt, VT_NULL);
}

TEST_F(RecordTest, ColumnLookupIsExactAndBounded)
{
    Exec(*c, L"INSERT INTO tblX ( STR_Title ) VALUES ( 'a' )");
    auto rec = First(L"select * from tblX");
    VARIANT v;
    // SQLite ignores case in column names, but the record's lookup does not.
    EXPECT_EQ(rec->GetValue(L"str_Title", v), E_INVALIDARG);
    EXPECT_EQ(rec->GetValue(6, v), E_INVALIDARG);
    EXPECT_EQ(rec->GetValue(-1, v), E_INVALIDARG);
    EXPECT_EQ(rec->SetValue(L"Nope", v), E_INVALIDARG);
    // "select *" does not list rowid for this table, yet the record gives it by name.
    ASSERT_EQ(rec->GetValue(L"rowid", v), S_OK);
    EXPECT_EQ(v.vt, VT_I8);
    std::shared_ptr<CRecordI> none;
    // Stepping off the last row succeeds and sets EOF. From there each further call fails,
    // MoveFirst included, so a finished set cannot be rewound and the query has to be run again.
    ASSERT_EQ(rsKeep->MoveNext(), S_OK);
    EXPECT_TRUE(rsKeep->IsEOF());
    EXPECT_EQ(rsKeep->GetRecord(none), E_UNEXPECTED);
    EXPECT_EQ(rsKeep->MoveNext(), E_UNEXPECTED);
    EXPECT_EQ(rsKeep->MoveFirst(), E_UNEXPECTED);
}

// Columns 2 and 66 lie 64 apart, so change tracking that wrapped at 64 bits would take one for the
// other.
TEST(CRecordSQLiteImpl, MoreThanSixtyFourColumnsKeepEveryChange)
{
    auto c = dbtest::OpenMemory();
    std::wstring create = L"CREATE TABLE wide ( ";
    for (int i = 0; i < 70; ++i)
        create += (i ? L" , c" : L"c") + std::to_wstring(i) + L" BIGINT";
    Exec(*c, create + L" )");
    std::shared_ptr<CRecordAddI> add;
    ASSERT_EQ(c->CreateRecordAdd(L"wide", add), S_OK);
    ASSERT_EQ(add->SetValue(L"c2", I8(2)), S_OK);
    ASSERT_EQ(add->Update(), S_OK);
    // Changing column 66 too must not reuse the statement made for column 2 alone.
    ASSERT_EQ(add->SetValue(L"c66", I8(66)), S_OK);
    ASSERT_EQ(add->Update(), S_OK);

    auto cmd = c->CreateCommand();
    cmd->SetText(L"select * from wide order by rowid");
    std::shared_ptr<CRecordSetI> rs;
    ASSERT_EQ(cmd->Execute(rs), S_OK);
    ASSERT_EQ(rs->MoveFirst(), S_OK);
    // The first row was written before c66 was set, so the value is looked for in the second.
    ASSERT_EQ(rs->MoveNext(), S_OK);
    std::shared_ptr<CRecordI> rec;
    ASSERT_EQ(rs->GetRecord(rec), S_OK);
    VARIANT v;
    ASSERT_EQ(rec->GetValue(L"c66", v), S_OK);
    EXPECT_EQ(v.vt, VT_I8);
    EXPECT_EQ(v.llVal, 66);
    // And an update of column 68 alone on that row is written.
    ASSERT_EQ(rec->SetValue(L"c68", I8(68)), S_OK);
    ASSERT_EQ(rec->Update(), S_OK);
    auto check = c->CreateCommand();
    // Finding the row by c66 also proves that the update of c68 left that column alone.
    check->SetText(L"select c68 from wide where c66 = 66");
    std::shared_ptr<CRecordSetI> crs;
    ASSERT_EQ(check->Execute(crs), S_OK);
    ASSERT_EQ(crs->MoveFirst(), S_OK);
    ASSERT_EQ(crs->GetRecord(rec), S_OK);
    ASSERT_EQ(rec->GetValue(0, v), S_OK);
    EXPECT_EQ(v.llVal, 68);
}
