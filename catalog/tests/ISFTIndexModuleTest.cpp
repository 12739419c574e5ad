#include "catalog/module/CatalogGuids.h"
#include "catalog/ftindex/CCatModuleImpl.h"
#include "core/resources/VQResources.h"
#include "fulltext/readers/CDocReaderFactoryIFilterImpl.h"
#include "fulltext/readers/CDocReaderFactoryPlainTextImpl.h"
#include "fulltext/service/CVQSearchEngine.h"
#include "model/attrinfo/AttrInfoRegistration.h"
#include "model/coreobjects/CoreObjectPools.h"
#include "platform/win/StrConv.h"
#include "testsupport/catalog/ItemCatalogFixture.h"
#include "testsupport/fulltext/FullTextTestSupport.h"
#include "testsupport/fulltext/TestDocuments.h"
#include "testsupport/model/CScanItemSourceTestDouble.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using Ids = std::vector<std::uint64_t>;

// The real factories, counting the readers they are asked for.
template <typename Factory>
class CCountingFactory : public Factory {
public:
    HRESULT CreateReader(const CScanItemSourceI& source, std::shared_ptr<RKIdx::CDocReaderI>& reader) override
    {
        ++calls;
        return Factory::CreateReader(source, reader);
    }
    int calls = 0;
};

std::shared_ptr<CCountingFactory<VQISFTIndex::CDocReaderFactoryIFilterImpl>> g_filters;
std::shared_ptr<CCountingFactory<VQISFTIndex::CDocReaderFactoryPlainTextImpl>> g_plain;

class ISFTIndex : public ::testing::Test, public ItemCatalogFixture {
protected:
    ISFTIndex() : ItemCatalogFixture(std::vector<GUID>{}) {}
    ~ISFTIndex() override { Close(); }
    static void SetUpTestSuite()
    {
        SetRCDllFolder(QB_DATA_DIR L"/rcdll");
        RegisterISAttributes();
        g_filters = std::make_shared<CCountingFactory<VQISFTIndex::CDocReaderFactoryIFilterImpl>>();
        g_plain = std::make_shared<CCountingFactory<VQISFTIndex::CDocReaderFactoryPlainTextImpl>>();
        GetDocReaderFactPool().Register(g_filters);
        GetDocReaderFactPool().Register(g_plain);
    }
    static void TearDownTestSuite() { SetRCDllFolder(L""); }
    void SetUp() override { g_filters->calls = g_plain->calls = 0; }

    std::shared_ptr<VQISFTIndex::CCatModuleImpl> Contents()
    {
        return LoadedModule<VQISFTIndex::CCatModuleImpl>(GUID_CM_ISFTIndex);
    }
    Ids Find(const std::wstring& word)
    {
        Contents();
        std::set<std::uint64_t> found;
        const HRESULT hr =
            CVQSearchEngine::Instance().SearchAll(fttest::TextQuery(word, L"IS_DOCUMENT_BODY"), nullptr, found);
        EXPECT_TRUE(SUCCEEDED(hr)) << std::hex << hr;
        return Ids(found.begin(), found.end());
    }
    // A file on disk catalogued as an item of the root; its document is made at once.
    std::pair<CVQISPtr, HRESULT> Index(const std::string& name, const std::string& bytes)
    {
        auto item = MakeChild(Root(), qbwin::Utf8ToWide(name));
        m_files.Write(name, bytes);
        CScanItemSourceTestDouble source(item, m_files.WPath(name));
        return {item, Contents()->IndexScannedFile(source)};
    }

    ScopedTempDir m_files;
};

TEST_F(ISFTIndex, WordsOfEveryKindOfDocumentAreFound)
{
    Create();
    using Case = fttest::STestDocument;
    const std::vector<Case> cases = fttest::EveryKindOfDocument();
    std::vector<CVQISPtr> items;
    for (const Case& c : cases) {
        const auto [item, hr] = Index(c.file, c.bytes);
        EXPECT_EQ(hr, S_OK) << c.file;
        items.push_back(item);
    }
    const auto check = [&](const char* when) {
        SCOPED_TRACE(when);
        for (std::size_t i = 0; i < items.size(); ++i)
            EXPECT_EQ(Find(cases[i].word), Ids{items[i]->GetID()}) << cases[i].file;
    };
    check("indexed");
    Save();
    Close();
    Open();
    check("after reopening");
}

TEST_F(ISFTIndex, FactoriesAreTriedInOrderUntilOneSucceeds)
{
    Create();
    // A ".doc" goes to the document filters first; catdoc reads it, plain text is not asked.
    auto [memo, memoResult] = Index("memo.doc", "{\\rtf1\\ansi walrus words}");
    EXPECT_EQ(memoResult, S_OK);
    EXPECT_EQ(g_filters->calls, 1);
    EXPECT_EQ(g_plain->calls, 0);
    // A damaged Word file fails its filter: the plain-text factory reads it instead.
    auto [broken, brokenResult] = Index("broken.doc", std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1 pelican text"));
    EXPECT_EQ(brokenResult, S_OK);
    EXPECT_EQ(g_filters->calls, 2);
    EXPECT_EQ(g_plain->calls, 1);
    // Plain UTF-8 text under a Word name is no Word file: the filter declines it and the
    // plain-text factory reads it as UTF-8, not as an 8-bit code page.
    auto [notes, notesResult] = Index("notes.doc", "caf\xC3\xA9 sm\xC3\xB8rrebr\xC3\xB8" "d");
    EXPECT_EQ(notesResult, S_OK);
    EXPECT_EQ(g_filters->calls, 3);
    EXPECT_EQ(g_plain->calls, 2);
    EXPECT_EQ(Find(L"walrus"), Ids{memo->GetID()});
    EXPECT_EQ(Find(L"pelican"), Ids{broken->GetID()});
    EXPECT_EQ(Find(L"sm\u00F8rrebr\u00F8" L"d"), Ids{notes->GetID()});

    // Nobody reads "file_id.diz"; a folder is no document.
    auto [diz, dizResult] = Index("file_id.diz", "ocelot");
    EXPECT_EQ(dizResult, VQISFTIndex::VQ_S_FTINDEX_NO_DOCUMENT);
    EXPECT_EQ(g_filters->calls + g_plain->calls, 5);
    auto folder = MakeFolder(Root(), L"folder");
    CScanItemSourceTestDouble container(folder, m_files.WPath(), true);
    EXPECT_EQ(Contents()->IndexScannedFile(container), VQISFTIndex::VQ_S_FTINDEX_NO_DOCUMENT);
    EXPECT_EQ(Find(L"ocelot"), Ids{});
}

// Documents of files indexed, and of items deleted, in a savepoint taken back are as they were,
// after the save and after reopening.
TEST_F(ISFTIndex, ASavepointTakenBackLeavesTheDocumentsAsTheyWere)
{
    Create();
    auto [deleted, deletedHr] = Index("deleted.txt", "axolotl");
    ASSERT_EQ(deletedHr, S_OK);
    Save();
    TakeBack([&] {
        ASSERT_EQ(Module()->DeleteIS({deleted->GetID()}), S_OK);
        EXPECT_EQ(Index("made.txt", "salamander").second, S_OK);
        EXPECT_EQ(Find(L"axolotl"), Ids{});
    });
    CheckTakenBackSavedAndReopened([&] {
        EXPECT_EQ(Find(L"axolotl"), Ids{deleted->GetID()});
        EXPECT_EQ(Find(L"salamander"), Ids{});
    });
}

// The factories choose by the item's path part; the full path (for an archive's member a
// walk through its parents in the catalogue) is asked only for an item one of them takes,
// and an item whose path cannot be made stays no document.
TEST_F(ISFTIndex, TheFullPathIsAskedOnlyForAnItemAFactoryTakes)
{
    Create();
    struct SCase {
        const char* part;      // the item's path part; empty: a medium's root
        const char* pathName;  // the last component of its full path
        bool pathFails;
        HRESULT result;
        int pathCalls;
        const wchar_t* word;   // found in the item when indexed
    };
    const SCase cases[] = {
        {"Main.java", "Main.java", false, VQISFTIndex::VQ_S_FTINDEX_NO_DOCUMENT, 0, L"jaguar"},
        {"gone.txt", "gone.txt", true, VQISFTIndex::VQ_S_FTINDEX_NO_DOCUMENT, 1, L"marmot"},
        {"kept.txt", "kept.txt", false, S_OK, 1, L"ibex"},
        {"", "disc.txt", false, S_OK, 2, L"tapir"}, // its name comes from the full path
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pathName);
        g_filters->calls = g_plain->calls = 0;
        auto item = MakeChild(Root(), qbwin::Utf8ToWide(c.part));
        m_files.Write(c.pathName, qbwin::WideToUtf8(c.word));
        CScanItemSourceTestDouble source(item, m_files.WPath(c.pathName));
        if (c.pathFails)
            source.SetFullPathFailure(E_FAIL);
        EXPECT_EQ(Contents()->IndexScannedFile(source), c.result);
        EXPECT_EQ(source.FullPathCalls(), c.pathCalls);
        EXPECT_EQ(g_filters->calls + g_plain->calls, c.result == S_OK ? 1 : 0);
        EXPECT_EQ(Find(c.word), c.result == S_OK ? Ids{item->GetID()} : Ids{});
    }
}

TEST_F(ISFTIndex, DeletedItemsLeaveTheIndexAndTheModuleAnswersOnlyItsOwnInterface)
{
    Create();
    auto [item, hr] = Index("gone.txt", "flamingo");
    ASSERT_EQ(hr, S_OK);
    auto [kept, keptHr] = Index("kept.txt", "flamingo pink");
    ASSERT_EQ(keptHr, S_OK);
    ASSERT_EQ(Module()->DeleteIS({item->GetID()}), S_OK);
    EXPECT_EQ(Find(L"flamingo"), Ids{kept->GetID()});
    EXPECT_EQ(Contents()->ClearISData(kept->GetID()), S_OK);
    EXPECT_EQ(Find(L"flamingo"), Ids{});
    EXPECT_EQ(Contents()->ClearISData(kept->GetID()), S_FALSE); // no document: not an error

    std::shared_ptr<void> out;
    for (const auto& [iid, answers] : std::vector<std::pair<GUID, bool>>{{IID_VQISFTIndexCatModuleI, true},
                                                                         {IID_VQISPreviewCatModuleI, false},
                                                                         {IID_CVQCatModuleRepairI, true},
                                                                         {IID_CVQCatModuleClearDataI, true}})
        EXPECT_EQ(Contents()->QueryInterface(iid, out), answers);
    SRepairProblem problem;
    EXPECT_EQ(Contents()->CheckModule(problem), S_FALSE);
    DWORD steps = 9;
    EXPECT_EQ(Contents()->GetRepairStepCount(Catalog(), steps), S_OK);
    EXPECT_EQ(steps, 0u);
}

} // namespace
