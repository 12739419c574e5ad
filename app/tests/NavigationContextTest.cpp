// The back-and-forward history and the current item collection over the item-view model,
// and the order in which the models and the navigation learn that a catalogue closes.

#include "app/tests/AppModelsFixture.h"

#include "app/models/VQISLoadHelpers.h"
#include "app/navigation/CISViewNavigationContext.h"
#include "core/errors/VQError.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using namespace VQAppCore;
using QBUI::CISViewNavigationContext;

// Each test starts with a catalogue holding the items A to D. Tests move the current item through
// the view model alone, and the navigation records the visits by listening to it.
class NavigationContextTest : public AppModelsFixture {
protected:
    void SetUp() override
    {
        AppModelsFixture::SetUp();
        OpenCatalog();
        for (const wchar_t* name : {L"A", L"B", L"C", L"D"})
            items[name] = AddItem(name);
    }
    // An unknown name makes at() throw instead of passing an empty item to the model.
    void Visit(const wchar_t* name) { view->SetCurrentIS(items.at(name), 0, 0); }
    std::vector<ULONGLONG> Ids(std::initializer_list<const wchar_t*> names)
    {
        std::vector<ULONGLONG> ids;
        for (const wchar_t* name : names)
            ids.push_back(items.at(name)->GetID());
        return ids;
    }
    ULONGLONG CurrentID() const { return static_cast<ULONGLONG>(view->GetCurrentISRef().id); }

    std::map<std::wstring, CVQISPtr> items;
    // Built with the fixture object, after the base's models and before SetUp opens the catalogue,
    // so it also hears of the opening; it is destroyed before those models.
    CISViewNavigationContext navigation{view};
};

TEST_F(NavigationContextTest, GoingBackTwiceThenVisitingDropsTheForwardPart)
{
    Visit(L"A");
    Visit(L"B");
    Visit(L"C");
    // The history is A, B, C with the index at 2; two steps back bring it to 0.
    navigation.GoBack();
    navigation.GoBack();
    EXPECT_EQ(CurrentID(), items.at(L"A")->GetID());
    EXPECT_FALSE(navigation.CanGoBack());
    EXPECT_TRUE(navigation.CanGoForward());
    // Going back recorded nothing.
    EXPECT_EQ(navigation.GetRecordedIDs(), Ids({L"A", L"B", L"C"}));

    // From index 0 the visit cuts B and C and appends D, which leaves A, D with the index at 1.
    Visit(L"D");
    EXPECT_EQ(navigation.GetRecordedIDs(), Ids({L"A", L"D"}));
    EXPECT_EQ(navigation.GetHistoryIndex(), 1);
    EXPECT_FALSE(navigation.CanGoForward());
    navigation.GoBack();
    navigation.GoForward();
    EXPECT_EQ(CurrentID(), items.at(L"D")->GetID());
}

TEST_F(NavigationContextTest, TheEndsDoNothingAndRevisitsAreRecorded)
{
    EXPECT_FALSE(navigation.CanGoBack());
    EXPECT_FALSE(navigation.CanGoForward());
    navigation.GoBack();
    navigation.GoForward();
    // An index of -1 marks an empty history; stepping either way leaves it there.
    EXPECT_EQ(navigation.GetHistoryIndex(), -1);

    Visit(L"A");
    Visit(L"A"); // the model sends no second 5002
    Visit(L"B");
    Visit(L"A");
    // Only the immediate repeat of A is missing; the later return to A has its own entry, at index
    // 2.
    EXPECT_EQ(navigation.GetRecordedIDs(), Ids({L"A", L"B", L"A"}));
    navigation.GoForward();
    EXPECT_EQ(navigation.GetHistoryIndex(), 2);
    // Three steps back from index 2 give 1, then 0, and the third has no effect.
    navigation.GoBack();
    navigation.GoBack();
    navigation.GoBack();
    EXPECT_EQ(navigation.GetHistoryIndex(), 0);
    EXPECT_EQ(CurrentID(), items.at(L"A")->GetID());
}

TEST_F(NavigationContextTest, GoingBackToADeletedItemRaisesAndTheIndexStaysOnIt)
{
    Visit(L"A");
    Visit(L"B");
    Visit(L"C");
    ASSERT_EQ(catalog->GetCatalog()->GetISModule()->DeleteIS({items.at(L"B")->GetID()}), S_OK);
    CVQISPtr gone;
    // Makes sure of the premise: B can no longer be read, though the map still holds its object
    // and so its id and key.
    ASSERT_TRUE(FAILED(LoadISByRef(KeyOf(items.at(L"B")), gone)));

    // The index moves from 2 to 1 before the load of B fails, while the view stays on C. The next
    // step back therefore starts at 1 and reaches A, instead of failing on B again.
    EXPECT_THROW(navigation.GoBack(), CVQError);
    EXPECT_EQ(navigation.GetHistoryIndex(), 1);
    EXPECT_EQ(CurrentID(), items.at(L"C")->GetID());
    // The context still records after the failure.
    navigation.GoBack();
    EXPECT_EQ(CurrentID(), items.at(L"A")->GetID());
    Visit(L"D");
    EXPECT_EQ(navigation.GetRecordedIDs(), Ids({L"A", L"D"}));
}

TEST_F(NavigationContextTest, OpeningAnotherCatalogueEmptiesTheHistory)
{
    Visit(L"A");
    Visit(L"B");
    ASSERT_TRUE(navigation.CanGoBack());
    ASSERT_EQ(catalog->CloseCatalog(), S_OK);
    // Closing alone empties the history; its ids belong to the closed catalogue and must not be
    // looked up in the next one.
    EXPECT_EQ(navigation.GetHistoryIndex(), -1);
    OpenCatalog("other.vqdb");
    EXPECT_TRUE(navigation.GetRecordedIDs().empty());
    EXPECT_FALSE(navigation.CanGoBack());
    EXPECT_FALSE(navigation.CanGoForward());
}

TEST_F(NavigationContextTest, SetISListOrdersByNameWithoutRegardToCaseAndTellsTheModels)
{
    const CVQISPtr lower = AddItem(L"beta");
    const CVQISPtr upper = AddItem(L"ALPHA");
    const CVQISPtr mixed = AddItem(L"Gamma");
    // The logs are made after the items are added, so they hold only what SetISList causes.
    CMessageLog viewLog(*view);
    CMessageLog notesLog(*notes);
    CMessageLog previewLog(*preview);
    int signals = 0;
    view->ConnectCurrentISColChanged([&] { ++signals; });

    ASSERT_TRUE(navigation.SetISList({KeyOf(mixed), KeyOf(lower), KeyOf(items.at(L"C")), KeyOf(upper)}));
    // GetHistory gives the item collection, not the visits, which GetRecordedIDs gives. A
    // comparison with case would put beta last, after ALPHA, C and Gamma.
    EXPECT_EQ(navigation.GetHistory(),
              (SISKeyArray{KeyOf(upper), KeyOf(lower), KeyOf(items.at(L"C")), KeyOf(mixed)}));
    for (const CMessageLog* log : {&viewLog, &notesLog, &previewLog})
        EXPECT_EQ(log->entries, (std::vector<std::pair<DWORD, int>>{{5007, 0}}));
    EXPECT_EQ(signals, 1);

    // A key whose item cannot be read: empty, and nobody is told.
    EXPECT_FALSE(navigation.SetISList({KeyOf(lower), {999999, 0}}));
    EXPECT_TRUE(navigation.GetHistory().empty());
    EXPECT_EQ(viewLog.entries.size(), 1u);
    EXPECT_EQ(signals, 1);
}

// One list shared by all recorders for the life of the process, so a test must clear it before the
// close it watches.
std::vector<std::string>& Closed()
{
    static std::vector<std::string> closed;
    return closed;
}

// Notes which handler ran and whether the catalogue was still open for it.
void RecordClose(const char* name, const CEvtCatCloseCatalog& event)
{
    const bool open = event.catalog && event.catalog->IsValid() && GetOpenCatalog() == event.catalog;
    Closed().push_back(std::string(name) + (open ? "" : " (closed)"));
}

// Wraps a model so that its close handler is noted on entry, before the model's own handling can
// change the state being recorded.
template <typename Model>
class CRecordingNavModel : public Model {
public:
    explicit CRecordingNavModel(const char* name) : m_name(name) {}
    bool OnCatalogClosed(const CEvtCatCloseCatalog& event, CVQCmdCallbackI* callback) override
    {
        RecordClose(m_name, event);
        return Model::OnCatalogClosed(event, callback);
    }

private:
    // Only the pointer is kept, so the name must outlive the model; the test passes literals.
    const char* m_name;
};

class CRecordingNavigation : public CISViewNavigationContext {
public:
    using CISViewNavigationContext::CISViewNavigationContext;
    bool OnCatalogClosed(const CEvtCatCloseCatalog& event, CVQCmdCallbackI* callback) override
    {
        RecordClose("navigation", event);
        return CISViewNavigationContext::OnCatalogClosed(event, callback);
    }
};

using CatalogueClosingOrderTest = AppModelsFixture;

TEST_F(CatalogueClosingOrderTest, ReachesItemViewNotesPreviewNavigationWhileOpen)
{
    // Models of their own, made in the application's order after the fixture's.
    auto view = std::make_shared<CRecordingNavModel<CVQAppModelISViewImpl>>("item view");
    auto notes = std::make_shared<CRecordingNavModel<CVQAppModelItemNotesImpl>>("notes");
    auto preview = std::make_shared<CRecordingNavModel<CVQAppModelItemPreviewImpl>>("preview");
    SetAppModels({catalog, view, notes, preview});
    {
        // Made after the models, and expected to be told last.
        CRecordingNavigation navigation(view);
        OpenCatalog();
        Closed().clear();
        EXPECT_EQ(catalog->CloseCatalog(), S_OK);
        // A handler reached after the catalogue shut would add " (closed)" to its name and fail
        // the comparison.
        EXPECT_EQ(Closed(), (std::vector<std::string>{"item view", "notes", "preview", "navigation"}));
    }
}

} // namespace
