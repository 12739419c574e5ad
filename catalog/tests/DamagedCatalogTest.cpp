// Damaged catalogue files that are not a table of damages: a catalogue made elsewhere, one that
// cannot be written, and one refused as damaged whose content is salvaged.
#include "catalog/tests/DamagedCatalogCases.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

using namespace damagedcatalog;

class DamagedCatalog : public DamagedCatalogBase {};

// Index files that are whole, sealed by another installation: read through, trusted, found,
// and sealed with this installation's key once the index changes.
TEST_F(DamagedCatalog, IndexesSealedElsewhereAreReadThroughAndTrusted)
{
    MakeCatalogue();
    InstallationKey elsewhere{};
    elsewhere.fill(0x5A);
    const SOutcome o = RunCase("sealed elsewhere", [&](const std::wstring& path) {
        ASSERT_EQ(qbtest::SealStoredIndexSums(path, elsewhere), S_OK);
    });
    ASSERT_TRUE(o.ran);
    EXPECT_EQ(o.problems, 0u) << o.told;
    EXPECT_EQ(o.noteHits, 1);
    EXPECT_EQ(o.nameHits, 1);
    EXPECT_EQ(o.save, S_OK) << std::hex << o.save;
    // The records of the indexes of the file that is now saved whose Load vouches for them.
    const std::wstring saved = m_cases.WPath("sealed elsewhere.vqdb");
    const auto vouched = [&] {
        std::set<std::int32_t> kinds;
        for (const auto& [dataSource, kind] : qbtest::kStoredSearchIndexes) {
            RKDB::CDBEngineSQLiteImpl engine;
            auto connection = engine.CreateConnection();
            EXPECT_EQ(connection->Open(saved), S_OK);
            RKIdx::SIndexOpenInfo info;
            if (OpenStoredModuleIndex(connection, CSSLayout12Impl::MakeStorageName(dataSource),
                                      SearchIndexSumsName(kind), info) == S_FALSE)
                continue;
            RKIdx::CIndexFileSums sums(info.storage, info.sumsStorage, info.sumsName);
            if (sums.Load() == S_OK && sums.IsTrusted())
                kinds.insert(kind);
        }
        return kinds;
    };
    // The sums the read-through earned are not written for that alone: the open changed
    // nothing, and the records are left as they were ...
    EXPECT_TRUE(vouched().empty());
    // ... until an index changes: a note added and saved seals the notes' index with this
    // installation's key (the other indexes are read through at the next open again).
    {
        CVQCatalogPtr catalog;
        ASSERT_EQ(CVQCatalog::Open(saved, catalog), S_OK);
        for (const GUID* module : kProgramModules)
            catalog->LoadModule(*module);
        CVQCatModulePtr module;
        ASSERT_TRUE(catalog->GetModule(GUID_CM_ISNotes, &module));
        auto notes = std::dynamic_pointer_cast<CVQCatModuleISNotesImpl>(module);
        ASSERT_TRUE(notes);
        CVQISNotePtr note;
        ASSERT_TRUE(notes->AddISNote(GetCatalogRootItems(*catalog->GetISModule()).front()->GetID(), note));
        note->SetText(L"a new note");
        ASSERT_TRUE(notes->UpdateISNote(note));
        ASSERT_EQ(catalog->Save(), S_OK);
        catalog->Close();
    }
    EXPECT_EQ(vouched(), std::set<std::int32_t>{RKIdx::IDX_KIND_NOTES});
}

// A catalogue that cannot be written opens read-only and says why; changes to its item tree
// and its saves are refused at once, not accepted and lost at the save; it is read and
// searched as any other, and the file is left exactly as it was.
TEST_F(DamagedCatalog, AFileThatCannotBeWrittenOpensReadOnlyAndRefusesChanges)
{
    MakeCatalogue();
    // This user may not write the file nor its folder (the superuser may write anything:
    // the child gives that up first).
    ScopedTempDir shared;
    std::filesystem::permissions(shared.Path(), std::filesystem::perms(0755));
    const std::filesystem::path file = shared.Path() / "read-only.vqdb";
    std::filesystem::copy_file(qbwin::WideToUtf8(Path()), file);
    std::filesystem::permissions(file, std::filesystem::perms(0444));
    const auto bytesOf = [](const std::filesystem::path& name) {
        std::ifstream in(name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::string before = bytesOf(file);
    const std::string report = (m_cases.Path() / "read-only.outcome").string();
    std::filesystem::permissions(m_cases.Path(), std::filesystem::perms(0777));
    const SChildResult child = RunInChildProcess(
        [&] {
            if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
                return 3;
            std::ofstream out(report);
            CVQCatalogPtr catalog;
            out << (CVQCatalog::Open(qbwin::Utf8ToWide(file.string()), catalog) == S_OK) << '\n';
            if (!catalog)
                return 0;
            out << catalog->IsReadOnly() << '\n' << qbwin::WideToUtf8(catalog->GetReadOnlyReason()) << '\n';
            CVQISPtr root, made;
            catalog->GetISModule()->GetRootIS(CVQCatalog::kRootKindDiscs, root);
            out << std::hex << catalog->GetISModule()->CreateIS(made) << '\n';
            out << qbwin::WideToUtf8(CVQErrorGlobal::Snapshot().GetDescription()) << '\n';
            out << catalog->Save() << '\n';
            out << qbwin::WideToUtf8(CVQErrorGlobal::Snapshot().GetDescription()) << '\n';
            HRESULT searched = E_FAIL;
            out << std::dec << Hits(L"lighthouse", L"SDAAls;SDADesc", searched) << '\n';
            catalog->Close();
            return 0;
        },
        SChildLimits{std::chrono::seconds(300), std::size_t{2} << 30}); // catches hangs only
    ASSERT_TRUE(child.Succeeded()) << static_cast<int>(child.end) << " " << child.status;
    std::ifstream in(report);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[0], "1");
    EXPECT_EQ(lines[1], "1");
    EXPECT_EQ(lines[2], "the file may not be written by this user.");
    EXPECT_EQ(lines[3], "80004005");
    EXPECT_EQ(lines[4], "The catalog is read-only: the file may not be written by this user.");
    EXPECT_EQ(lines[5], "80070005");
    EXPECT_EQ(lines[6], "The catalog is read-only: the file may not be written by this user.");
    EXPECT_EQ(lines[7], "1");
    EXPECT_TRUE(bytesOf(file) == before) << "the read-only file was written";
    EXPECT_FALSE(std::filesystem::exists(file.string() + "-journal"));
}

// A file whose storage index or categories table lost its root page is refused as damaged;
// what it still holds is salvaged into a new file, which opens with every item and note
// and with the categories that could be read.
TEST_F(DamagedCatalog, WhatARefusedFileHoldsIsSalvagedIntoANewFile)
{
    MakeCatalogue();
    const auto notesBefore = QueryFileScalar("select count(*) from tblCM_ISNotes_Data");
    const auto categoriesBefore = QueryFileScalar("select count(*) from tblCategories");
    struct SCase {
        const char* name;
        const char* zeroed;
        std::vector<std::wstring> damaged;
        std::int64_t categories;
    };
    const SCase cases[] = {
        {"parent index", "IDX_ID_Parent", {}, categoriesBefore},
        {"categories table", "tblCategories", {L"tblCategories"}, 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::wstring path = m_cases.WPath(std::string(c.name) + ".vqdb");
        const std::wstring salvaged = m_cases.WPath(std::string(c.name) + " salvaged.vqdb");
        std::filesystem::copy_file(qbwin::WideToUtf8(Path()), qbwin::WideToUtf8(path));
        ZeroRootPage(c.zeroed)(path);
        CVQCatalogPtr catalog;
        EXPECT_EQ(CVQCatalog::Open(path, catalog), VQ_E_CAT_DAMAGED);
        std::vector<std::wstring> damaged;
        ASSERT_EQ(RKDB::SalvageDatabaseFile(path, salvaged, damaged), S_OK);
        EXPECT_EQ(damaged, c.damaged);
        EXPECT_EQ(IntegrityOf(salvaged), "ok");
        const std::string file = qbwin::WideToUtf8(salvaged);
        EXPECT_EQ(Scalar(file, "select count(*) from tblCM_ISNotes_Data"), notesBefore);
        EXPECT_EQ(Scalar(file, "select count(*) from tblCategories"), c.categories);
        const SOutcome o = UseCatalogue(salvaged);
        EXPECT_EQ(o.open, S_OK) << std::hex << o.open;
        EXPECT_EQ(o.items, kItems);
        EXPECT_EQ(o.noteHits, 1);
        EXPECT_EQ(o.nameHits, 1);
        EXPECT_EQ(o.save, S_OK) << std::hex << o.save;
        EXPECT_EQ(IntegrityOf(salvaged), "ok");
    }
}

} // namespace
