/*
 * Exercises the read-only settings access to a Jet table, both over a fake row source and over
 * real files on disk. With the fake, a row pairs a name with raw bytes, and GetString finds the
 * row by name and decodes the bytes as a type code followed by UTF-16 text. The file tests go
 * through the table reader's Open and through the settings constructor, where the same failure
 * appears once as a result code and once as an exception. A last test covers the text of the
 * connection string.
 */
#include "database/settings/CVQSettingsFileADOImpl.h"
#include "testsupport/ScopedTempDir.h"
#include "testsupport/database/CJetRowsFake.h"

#include "core/errors/VQError.h"
#include "database/jet/CJetTableReaderMdbImpl.h"
#include "database/jet/VQJetConnectionString.h"
#include "platform/win/StrConv.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

namespace fs = std::filesystem;

namespace {

TEST(SettingsFileJet, ReadsTextValuesAndRefusesShortOnes)
{
    // One stored value and what GetString must make of it; what serves both as the setting's name
    // and as the failure message, so it has to be unique.
    struct Case {
        const char* what;
        std::vector<BYTE> value;
        bool ok;
        std::wstring text;
    };
    // The value starts with a two-byte code, low byte first, and only code 4 is text. The text
    // ends at the first NUL, and a spare odd byte at the end is dropped. Values of five bytes or
    // fewer are refused even when the code is right: {4, 0, 0x41, 0, 0} holds a whole "A" and
    // still fails.
    const Case cases[] = {
        {"engine version", JetValue(4, u"VQMDBv1_2"), true, L"VQMDBv1_2"},
        {"non-ASCII", JetValue(4, u"\u00e9t\u00e9 \U0001F600"), true, L"\u00e9t\u00e9 \U0001F600"},
        {"empty text", JetValue(4, u""), true, L""},
        {"embedded NUL", JetValue(4, std::u16string(u"ab\0cd", 5)), true, L"ab"},
        {"odd size", [] { auto v = JetValue(4, u"xy"); v.push_back(0x41); return v; }(), true, L"xy"},
        {"other type code", JetValue(1, u"text"), false, L""},
        {"5 bytes", {4, 0, 0x41, 0, 0}, false, L""},
        {"3 bytes", {4, 0, 0x41}, false, L""},
        {"code only", {4, 0}, false, L""},
        {"one byte", {4}, false, L""},
        {"NULL", {}, false, L""},
    };
    auto fake = std::make_shared<CJetRowsFake>();
    for (const Case& c : cases)
        fake->rows.push_back({qbwin::Utf8ToWide(c.what), c.value});
    CVQSettingsFileADOImpl s(fake);
    for (const Case& c : cases) {
        // The marker text shows that a refused value leaves the caller's string alone, while an
        // accepted empty text really clears it.
        std::wstring out = L"untouched";
        EXPECT_EQ(s.GetString(qbwin::Utf8ToWide(c.what), out), c.ok) << c.what;
        EXPECT_EQ(out, c.ok ? c.text : L"untouched") << c.what;
    }
}

TEST(SettingsFileJet, FindsNamesLikeTheTextIndex)
{
    auto fake = std::make_shared<CJetRowsFake>();
    // Two rows match when case is ignored. The first in row order wins, even though the second one
    // is spelled exactly like the request.
    fake->rows = {{L"Other", JetValue(4, u"x")},
                  {L"CATENGINEVERSION", JetValue(4, u"VQMDBv1")},
                  {L"CatEngineVersion", JetValue(4, u"second row")}};
    CVQSettingsFileADOImpl s(fake);
    std::wstring out;
    EXPECT_TRUE(s.GetString(L"CatEngineVersion", out));
    EXPECT_EQ(out, L"VQMDBv1");
    out = L"kept";
    EXPECT_FALSE(s.GetString(L"CatalogGUID", out));
    EXPECT_EQ(out, L"kept");

    // A failing row source looks to the caller like a missing value: false, with the output kept.
    fake->failWith = E_FAIL;
    EXPECT_FALSE(s.GetString(L"CatEngineVersion", out));
    EXPECT_EQ(out, L"kept");
}

TEST(SettingsFileJet, EverythingButTextIsRefusedWithoutTouchingOutputs)
{
    auto fake = std::make_shared<CJetRowsFake>();
    // The stored text is a well-formed GUID, yet GetGUID refuses it below: this class reads
    // nothing but plain strings.
    fake->rows = {{L"Id", JetValue(4, u"{1511CA88-4972-4316-83BB-DE04984DCD35}")}};
    CVQSettingsFileADOImpl s(fake);

    DWORD d = 7;
    bool b = true;
    GUID g = qbwin::MakeGuid(1, 2, 3, {4, 5, 6, 7, 8, 9, 10, 11});
    const GUID before = g;
    BYTE buf[4] = {9, 9, 9, 9};
    DWORD size = 4;
    EXPECT_FALSE(s.GetBinary(L"Id", buf, size));
    EXPECT_EQ(size, 4u);
    EXPECT_EQ(buf[0], 9);
    EXPECT_FALSE(s.GetDWORD(L"Id", d));
    EXPECT_EQ(d, 7u);
    EXPECT_FALSE(s.GetBool(L"Id", b));
    EXPECT_TRUE(b);
    EXPECT_FALSE(s.GetGUID(L"Id", g));
    EXPECT_EQ(g, before);

    // The count is taken after the getters, so the comparison at the end covers only the writing,
    // listing and sub-settings calls.
    const int scans = fake->scans;
    EXPECT_FALSE(s.SetString(L"Id", L"new"));
    EXPECT_FALSE(s.SetGUID(L"Id", before));
    EXPECT_FALSE(s.SetDWORD(L"Id", 1));
    EXPECT_FALSE(s.SetBool(L"Id", true));
    EXPECT_FALSE(s.SetBinary(L"Id", buf, 4));
    std::wstring name = L"n";
    WORD type = 9;
    EXPECT_FALSE(s.EnumValues(0, &name, &type, &size));
    EXPECT_EQ(name, L"n");
    EXPECT_FALSE(s.DeleteValue(L"Id"));
    EXPECT_FALSE(s.Flush());
    std::shared_ptr<CVQSettingsFileI> sub;
    EXPECT_FALSE(s.OpenSubSettings(L"x", sub));
    EXPECT_FALSE(s.OpenSubSettings(L"x", true, true, sub));
    EXPECT_FALSE(sub);
    EXPECT_FALSE(s.EnumSubSettings(0, name));
    EXPECT_EQ(fake->scans, scans); // none of them reads the table
}

TEST(SettingsFileJet, FilesThatAreNoJetDatabaseGiveCleanErrors)
{
    const ScopedTempDir tmp;
    const fs::path& dir = tmp.Path();
    std::ofstream(dir / "text.mdb") << "this is no database\n";
    // The temporary stream creates the file and closes it at once, leaving it with no bytes.
    std::ofstream(dir / "empty.mdb");
    {
        std::ofstream zeros(dir / "zeros.mdb", std::ios::binary);
        // A file of sufficient size but without any header must be recognised by its content, not
        // by its length.
        const std::string page(8192, '\0');
        zeros << page;
    }
    {
        // The header of a Jet database and nothing behind it.
        std::ofstream head(dir / "header.mdb", std::ios::binary);
        // The length is given because the text contains NULs: 4 leading bytes, 15 characters of
        // name and one NUL make 20. Without it the write could not go past the first byte.
        head.write("\0\1\0\0Standard Jet DB\0", 20);
        // Pads the header to 2048 bytes, so the signature is right but nothing follows that could
        // describe a table.
        head << std::string(2048 - 20, '\0');
    }
    struct Case {
        fs::path path;
        HRESULT code;
    };
    // Only a missing path gives "file not found". Whatever exists but cannot be read as a Jet
    // database, a directory included, gives "bad format".
    const Case cases[] = {
        {dir / "missing.mdb", HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND)},
        {dir / "text.mdb", HRESULT_FROM_WIN32(ERROR_BAD_FORMAT)},
        {dir / "empty.mdb", HRESULT_FROM_WIN32(ERROR_BAD_FORMAT)},
        {dir / "zeros.mdb", HRESULT_FROM_WIN32(ERROR_BAD_FORMAT)},
        {dir / "header.mdb", HRESULT_FROM_WIN32(ERROR_BAD_FORMAT)},
        {dir, HRESULT_FROM_WIN32(ERROR_BAD_FORMAT)},
    };
    for (const Case& c : cases) {
        std::shared_ptr<RKDB::CJetTableReaderI> reader;
        EXPECT_EQ(RKDB::CJetTableReaderMdbImpl::Open(c.path.wstring(), L"tblSettings", L"STR_Name", L"BIN_Value",
                                                     reader),
                  c.code)
            << c.path;
        // A failed Open hands out no reader, so callers may test either the code or the pointer.
        EXPECT_FALSE(reader);
    }
    // A constructor cannot return a code, so the same error arrives as a CVQError that carries it.
    try {
        CVQSettingsFileADOImpl s((dir / "text.mdb").wstring(), L"tblSettings");
        ADD_FAILURE() << "a text file opened as a Jet database";
    } catch (const CVQError& e) {
        EXPECT_EQ(e.GetCode(), HRESULT_FROM_WIN32(ERROR_BAD_FORMAT));
    }
}

TEST(SettingsFileJet, ConnectionString)
{
    // Empty user and password still produce their keys, while an empty extra part adds nothing. A
    // given extra part is appended last and gets its own closing semicolon.
    EXPECT_EQ(BuildJetConnectionString(kJetProvider, L"/home/u/old.qbc", L"", L"", L""),
              L"Provider=Microsoft.Jet.OLEDB.4.0;Data Source=/home/u/old.qbc;User ID=;Password=;");
    EXPECT_EQ(BuildJetConnectionString(L"P", L"D", L"U", L"W", L"Mode=Read"),
              L"Provider=P;Data Source=D;User ID=U;Password=W;Mode=Read");
}

} // namespace
