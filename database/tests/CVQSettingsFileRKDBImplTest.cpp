/*
 * Exercises settings kept as name and value rows in a SQLite table, in a real file inside a
 * temporary directory. The fixture creates the database and the table first, because the settings
 * class expects the table to exist. Tests write through the class and then check the result twice:
 * by reading it back, and by asking SQL for the stored bytes and the number of rows. Other tests
 * insert raw bytes with SQL and let the class decode them.
 */
#include "database/settings/CVQSettingsFileRKDBImpl.h"
#include "testsupport/ScopedTempDir.h"

#include "core/errors/VQError.h"
#include "database/sqlite/CDBEngineSQLiteImpl.h"
#include "database/interfaces/SqlHelpers.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

// Owns the directory, the database file and the one connection that the settings objects and the
// SQL checks share.
class SettingsRKDBTest : public ::testing::Test {
protected:
    // The table must be made here, since constructing the settings object over a missing table
    // throws.
    void SetUp() override
    {
        m_dir = m_tmp.Path();
        m_path = (m_dir / "cat.qbc").wstring();
        Reopen(true);
        ASSERT_EQ(RKDB::ExecuteSQL(*m_conn, L"CREATE TABLE tblSettings ( STR_Name VARCHAR , BIN_Value BINARY )"),
                  S_OK);
    }
    void TearDown() override
    {
        if (m_conn)
            m_conn->Close();
    }
    // Closes the current connection before opening the file anew, so what is read afterwards comes
    // from the file. Settings objects made earlier still hold the old connection and must not be
    // used after this call.
    void Reopen(bool create = false)
    {
        if (m_conn)
            m_conn->Close();
        m_conn = RKDB::CDBEngineSQLiteImpl().CreateConnection();
        ASSERT_EQ(create ? m_conn->Create(m_path) : m_conn->Open(m_path), S_OK);
    }
    // Reads the 64-bit member of the variant without checking its type, so the statement has to
    // yield an integer. That is why the callers compare inside the SQL and expect 1 instead of
    // fetching texts.
    LONGLONG Scalar(const std::wstring& sql)
    {
        VARIANT v;
        EXPECT_EQ(RKDB::ExecuteScalar(*m_conn, sql, v), S_OK) << std::string(sql.begin(), sql.end());
        return v.llVal;
    }

    // Declared before the connection and therefore destroyed after it. TearDown has closed the
    // database by then.
    ScopedTempDir m_tmp;
    fs::path m_dir;
    std::wstring m_path;
    std::shared_ptr<RKDB::CConnectionI> m_conn;
};

TEST_F(SettingsRKDBTest, TextsAndGuidsSurviveReopening)
{
    // High bytes and different digits in each part would reveal swapped bytes or lost leading
    // zeros in the text form.
    const GUID id = qbwin::MakeGuid(0xA1B2C3D4, 0x0102, 0xABCD, {1, 2, 3, 4, 5, 6, 7, 0xEF});
    {
        // The block ends the first settings object before its connection is closed by Reopen.
        CVQSettingsFileRKDBImpl s(m_conn, L"tblSettings");
        ASSERT_TRUE(s.SetString(L"CatEngineVersion", L"VQRKDBv2_0"));
        ASSERT_TRUE(s.SetString(L"Title", L"\u00e9t\u00e9 \U0001F600"));
        ASSERT_TRUE(s.SetGUID(L"CatalogGUID", id));
    }
    Reopen();
    CVQSettingsFileRKDBImpl s(m_conn, L"tblSettings");
    std::wstring text;
    EXPECT_TRUE(s.GetString(L"CatEngineVersion", text));
    EXPECT_EQ(text, L"VQRKDBv2_0");
    EXPECT_TRUE(s.GetString(L"Title", text));
    EXPECT_EQ(text, L"\u00e9t\u00e9 \U0001F600");
    GUID g{};
    EXPECT_TRUE(s.GetGUID(L"CatalogGUID", g));
    EXPECT_EQ(g, id);

    // The stored form: code 4, UTF-16 units (a pair for the emoji), one NUL unit.
    EXPECT_EQ(Scalar(L"select length(BIN_Value) from tblSettings where STR_Name='CatEngineVersion'"), 2 + 2 * 11);
    // 0400 is code 4 with the low byte first, and 5600 is the letter V as a UTF-16 unit in the
    // same byte order.
    EXPECT_EQ(Scalar(L"select hex(substr(BIN_Value,1,4)) = '04005600' from tblSettings where STR_Name='CatEngineVersion'"),
              1);
    // Four plain characters and a surrogate pair are 6 units; with the NUL that makes 7 units, or
    // 16 bytes with the code.
    EXPECT_EQ(Scalar(L"select length(BIN_Value) from tblSettings where STR_Name='Title'"), 2 + 2 * (6 + 1));
    // A GUID is stored as text in braces: 38 characters and the NUL are 39 units, so 80 bytes in
    // all.
    EXPECT_EQ(Scalar(L"select length(BIN_Value) from tblSettings where STR_Name='CatalogGUID'"), 2 + 2 * 39);
    EXPECT_EQ(Scalar(L"select substr(hex(BIN_Value),1,4) = '0400' from tblSettings where STR_Name='CatalogGUID'"), 1);
}

TEST_F(SettingsRKDBTest, SettingAgainChangesTheOneRow)
{
    CVQSettingsFileRKDBImpl s(m_conn, L"tblSettings");
    // The first value is longer than the second, so leftovers of the old bytes would show up in
    // the final read.
    ASSERT_TRUE(s.SetString(L"Name", L"first, and longer"));
    ASSERT_TRUE(s.SetString(L"Name", L"second"));
    // Names are matched by case here, unlike in the Jet settings, so this adds a second row.
    ASSERT_TRUE(s.SetString(L"name", L"other case, other row"));
    EXPECT_EQ(Scalar(L"select count(*) from tblSettings where STR_Name='Name'"), 1);
    EXPECT_EQ(Scalar(L"select count(*) from tblSettings"), 2);
    std::wstring text;
    EXPECT_TRUE(s.GetString(L"Name", text));
    EXPECT_EQ(text, L"second");
}

TEST_F(SettingsRKDBTest, StoredValuesThatAreNoTextAreRefused)
{
    // Raw values that SetString would not write. 'three' is the code and half a unit, 'odd' is A,
    // B and half a unit, and 'nul' has a letter after its terminator.
    ASSERT_EQ(RKDB::ExecuteSQL(*m_conn, L"INSERT INTO tblSettings VALUES "
                                        "('nul', X'0400610000006200'), ('dword', X'01000500000000'), "
                                        "('short', X'0400'), ('three', X'040041'), ('null', NULL), "
                                        "('odd', X'04004100420043'), ('notguid', X'0400780000')"),
              S_OK);
    CVQSettingsFileRKDBImpl s(m_conn, L"tblSettings");
    struct Case {
        const wchar_t* name;
        bool ok;
        const wchar_t* text;
    };
    // Anything longer than the bare code is accepted as text, and an incomplete unit at the end is
    // dropped: 'three' therefore reads as an empty text and 'odd' as AB. A NULL, a missing row,
    // another code or the code alone is refused.
    const Case cases[] = {
        {L"nul", true, L"a"},     {L"dword", false, L""}, {L"short", false, L""}, {L"three", true, L""},
        {L"null", false, L""},    {L"odd", true, L"AB"},  {L"missing", false, L""},
    };
    for (const Case& c : cases) {
        std::wstring out = L"untouched";
        EXPECT_EQ(s.GetString(c.name, out), c.ok) << c.name;
        EXPECT_EQ(out, c.ok ? std::wstring(c.text) : L"untouched") << c.name;
    }
    GUID g = qbwin::MakeGuid(9, 9, 9, {9, 9, 9, 9, 9, 9, 9, 9});
    const GUID before = g;
    // The value decodes to the text "x", which is no GUID. The failure must not leave a
    // half-filled result in g.
    EXPECT_FALSE(s.GetGUID(L"notguid", g));
    EXPECT_FALSE(s.GetGUID(L"missing", g));
    EXPECT_EQ(g, before);
}

TEST_F(SettingsRKDBTest, OnlyTextIsKept)
{
    CVQSettingsFileRKDBImpl s(m_conn, L"tblSettings");
    // One valid row gives the getters something to find, so their refusal is due to the type and
    // not to a missing name.
    ASSERT_TRUE(s.SetString(L"x", L"1"));
    DWORD d = 5;
    bool b = true;
    BYTE buf[2] = {7, 7};
    DWORD size = 2;
    EXPECT_FALSE(s.SetDWORD(L"d", 1));
    EXPECT_FALSE(s.SetBool(L"b", true));
    // Aimed at the existing name on purpose: a refused write must not damage or add to the text
    // already stored there.
    EXPECT_FALSE(s.SetBinary(L"x", buf, 2));
    EXPECT_FALSE(s.GetDWORD(L"x", d));
    EXPECT_FALSE(s.GetBool(L"x", b));
    EXPECT_FALSE(s.GetBinary(L"x", buf, size));
    EXPECT_EQ(d, 5u);
    EXPECT_TRUE(b);
    EXPECT_EQ(size, 2u);
    EXPECT_EQ(buf[0], 7);
    std::wstring name = L"n";
    EXPECT_FALSE(s.EnumValues(0, &name, nullptr, nullptr));
    EXPECT_FALSE(s.DeleteValue(L"x"));
    EXPECT_FALSE(s.Flush());
    std::shared_ptr<CVQSettingsFileI> sub;
    EXPECT_FALSE(s.OpenSubSettings(L"s", sub));
    EXPECT_FALSE(s.OpenSubSettings(L"s", false, false, sub));
    EXPECT_FALSE(s.EnumSubSettings(0, name));
    EXPECT_EQ(name, L"n");
    // Still the single row from the start, so neither the refused writes nor the refused deletion
    // changed the table.
    EXPECT_EQ(Scalar(L"select count(*) from tblSettings"), 1);
}

TEST_F(SettingsRKDBTest, MissingTableFailsConstruction)
{
    // The missing table is reported at construction, before any value is asked for.
    EXPECT_THROW(CVQSettingsFileRKDBImpl(m_conn, L"tblNoSuchTable"), CVQError);
}

} // namespace
