/*
 * Checks which reader the table picks for a file, and with what code it refuses one. The fixture
 * registers the 2.0 reader first and the 1.2 reader second, the latter over a fake Jet opener
 * whose rows a test sets before it calls FindReader. Tests put a file at the fixture's path, ask
 * the table, and compare the result code, the reader's version and how often Jet was opened. A
 * file held open elsewhere is answered as locked, so whatever made a file must let it go before
 * the file can be recognised.
 */
#include "catalog/files/CDWSReadersTable.h"

#include "catalog/catalog/CVQCatalog.h"
#include "catalog/module/CatalogCodes.h"
#include "catalog/files/CCatFileMgr20Impl.h"
#include "catalog/files/CDWSReader12Impl.h"
#include "catalog/files/CDWSReader20Impl.h"
#include "catalog/registry/CCatalogRegistry.h"
#include "catalog/schema/CatalogVersions.h"
#include "core/resources/VQResources.h"
#include "testsupport/database/DbTestSupport.h"
#include "testsupport/catalog/ScopedModuleFactories.h"
#include "testsupport/database/CJetRowsFake.h"

#include <gtest/gtest.h>

namespace {

std::wstring Hex(const std::vector<BYTE>& bytes)
{
    static const wchar_t digits[] = L"0123456789ABCDEF";
    std::wstring hex;
    for (BYTE b : bytes) {
        // The high half of a byte comes first, so 0x4A gives "4A", the form a SQLite X'..' literal
        // needs.
        hex += digits[b >> 4];
        hex += digits[b & 15];
    }
    return hex;
}

// The stored form of a catalogue setting: code 4, UTF-16LE text, one NUL unit.
std::vector<BYTE> CatalogText(const std::u16string& text)
{
    auto v = JetValue(4, text, 0);
    v.push_back(0);
    v.push_back(0);
    return v;
}

// A SQLite file made by the statements given.
void MakeDatabase(const std::wstring& path, const std::vector<std::wstring>& statements)
{
    auto connection = dbtest::NewConnection();
    // A failing ASSERT leaves only this helper; the calling test goes on and fails at its own
    // checks.
    ASSERT_EQ(connection->Create(path), S_OK);
    for (const auto& s : statements)
        dbtest::Exec(*connection, s);
    connection->Close();
}

// Counts how often the Jet reader is asked to open a file, and gives the rows set.
struct SJetOpener {
    int opened = 0;
    std::vector<CJetRowsFake::SRow> rows;
    VQCatJet::TableOpener Opener()
    {
        // The lambda keeps a pointer to this object: rows set after registration are seen at the
        // next open, and the object must outlive the table that holds the opener.
        return [this](const std::wstring&, RKDB::CJetTableReaderPtr& reader) {
            ++opened;
            // No rows stands for a file Jet cannot read, which is the state a test starts in.
            if (rows.empty())
                return HRESULT_FROM_WIN32(ERROR_BAD_FORMAT);
            auto fake = std::make_shared<CJetRowsFake>();
            fake->rows = rows;
            reader = fake;
            return S_OK;
        };
    }
};

class ReadersTable : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetRCDllFolder(qbwin::Utf8ToWide(QB_DATA_DIR "/rcdll"));
        table.Register(std::make_shared<CDWSReader20Impl>());
        table.Register(std::make_shared<CDWSReader12Impl>(jet.Opener()));
    }

    // The order of declaration counts: path is built from dir, and table is destroyed before the
    // jet object its opener points to.
    dbtest::TempDir dir;
    std::wstring path = dir.File("file.vqdb");
    SJetOpener jet;
    CDWSReadersTable table;
};

TEST_F(ReadersTable, FilesThatAreNoKnownCatalogueAreUnrecognised)
{
    const std::wstring create = L"create table tblSettings (STR_Name VARCHAR, BIN_Value BINARY)";
    struct Case {
        const char* what;
        std::vector<std::wstring> statements; // empty: a text file
    };
    const Case cases[] = {
        {"no engine version", {create}},
        {"another text", {create, L"insert into tblSettings values ('CatEngineVersion', X'" +
                                      Hex(CatalogText(u"VQRKDBv1_0")) + L"')"}},
        {"no settings table", {L"create table tblOther (a INTEGER)"}},
        {"a text file", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one path. Removing a file that is not there is no error, so the first
        // case passes here too.
        std::filesystem::remove(dir.Path() / "file.vqdb");
        if (c.statements.empty())
            dir.Write("file.vqdb", "Just some text, not a database.\n");
        else
            MakeDatabase(path, c.statements);
        CDWSReaderPtr reader;
        EXPECT_EQ(table.FindReader(path, reader), VQ_E_CAT_UNKNOWN_ENGINE);
    }
    // The real Jet reader refuses them as well, and a folder.
    CDWSReadersTable real;
    // Built without an opener, the 1.2 reader uses its own way into Jet. The path still holds the
    // text file of the last case.
    real.Register(std::make_shared<CDWSReader20Impl>());
    real.Register(std::make_shared<CDWSReader12Impl>());
    CDWSReaderPtr reader;
    EXPECT_EQ(real.FindReader(path, reader), VQ_E_CAT_UNKNOWN_ENGINE);
    std::filesystem::create_directory(dir.Path() / "folder.vqdb");
    EXPECT_EQ(real.FindReader(dir.File("folder.vqdb"), reader), VQ_E_CAT_UNKNOWN_ENGINE);
}

TEST_F(ReadersTable, CurrentFileIsRecognisedWithItsGuid)
{
    const GUID guid = qbwin::CreateGuid();
    {
        // The block ends the manager's life before the search; while it held the file, the answer
        // would be locked instead of S_OK.
        CCatFileMgr20Impl mgr(path, guid, true);
        mgr.FinishCreate();
        std::shared_ptr<CVQSettingsFileI> settings;
        ASSERT_EQ(mgr.GetSettings(settings), S_OK);
        ASSERT_TRUE(settings->SetGUID(kSettingCatalogGUID, guid));
        ASSERT_EQ(mgr.Commit(), S_OK);
    }
    CDWSReaderPtr reader;
    GUID found{};
    ASSERT_EQ(table.FindReader(path, reader, &found), S_OK);
    EXPECT_EQ(reader->GetVersion(), kVerCatEngine);
    EXPECT_EQ(found, guid);
}

TEST_F(ReadersTable, FileOpenElsewhereIsLockedAndJetIsNotAsked)
{
    // The holder stays alive past its commit, so the file is still open when the table looks at
    // it.
    CCatFileMgr20Impl holder(path, qbwin::CreateGuid(), true);
    holder.FinishCreate();
    ASSERT_EQ(holder.Commit(), S_OK);
    CDWSReaderPtr reader;
    EXPECT_EQ(table.FindReader(path, reader), VQ_E_CAT_FILE_LOCKED);
    EXPECT_EQ(jet.opened, 0);
}

TEST_F(ReadersTable, JetCataloguesOfEngine11AreUnknownAnd12IsRefusedWithItsOwnMessage)
{
    // Plain text makes the 2.0 reader pass the file on, so the answer depends on the fake rows
    // alone.
    dir.Write("file.vqdb", "stands for a Jet file");
    jet.rows = {{L"CatEngineVersion", JetValue(4, u"VQMDBv1")}};
    CDWSReaderPtr reader;
    EXPECT_EQ(table.FindReader(path, reader), VQ_E_CAT_UNKNOWN_ENGINE);
    // One open proves that the Jet reader was asked and turned the value down.
    EXPECT_EQ(jet.opened, 1);

    // The setting's name is in lower case here, so this also shows that names match whatever their
    // case.
    jet.rows = {{L"catengineversion", JetValue(4, u"VQMDBv1_2")}};
    ASSERT_EQ(table.FindReader(path, reader), S_OK);
    EXPECT_EQ(reader->GetVersion(), kVerCatEngine12);

    ScopedModuleFactories factories;
    std::shared_ptr<CVQCatalog> catalog;
    // The table recognises the file, yet opening it as a catalogue fails. E_FAIL alone would not
    // tell this from an internal error, so the description is compared as well.
    EXPECT_EQ(CVQCatalog::Open(path, catalog, &table), E_FAIL);
    EXPECT_EQ(catalog, nullptr);
    const std::wstring text = CVQErrorGlobal::Snapshot().GetDescription();
    EXPECT_EQ(text, LoadResStringOrThrow(IDS_CAT_ENGINE12_NOT_SUPPORTED));
    EXPECT_NE(text, kInternalErrorText);
}

} // namespace
