/*
 * Runs the catalogue search commands through the frame and checks the query that reaches the
 * attribute-search module and what the results views are then given. A factory registered under
 * GUID_CM_ISAttrSrch makes modules that share one searcher, so a test sets the answer beforehand
 * and reads the recorded queries afterwards. Most tests open a catalogue, name the two search
 * views, fill the box or the form, fire a command and then look at the searcher, the results views
 * and the message boxes. The test of the form conditions goes round the commands and calls
 * BuildQuery directly.
 */
#include "app/shell/tests/ShellCommandsFixture.h"

#include "app/shell/frame/CFrameCommandBars.h"
#include "app/shell/search/CVQUICmdSearchForm.h"
#include "catalog/module/CVQCatModuleISSearchI.h"
#include "testsupport/catalog/CCatModuleIdle.h"

#include <QLineEdit>

#include <mutex>
#include <optional>

namespace {

using RKGenSearch::CTaggedValue;

// The attribute-search module's search: answers what the test set and keeps each query.
class CSearcherDouble : public CCatModuleIdle<CVQCatModuleISSearchI> {
public:
    // A call is recorded before its result is known to the caller, so failed searches count as
    // well. The ids are filled in even when result is a failure code, which lets a test notice a
    // caller that ignores the code.
    HRESULT Search(const RKGenSearch::CQueryPtr& query, const RKIdx::CQueryTermModifierPtr& modifier,
                   std::vector<std::uint64_t>& ids) override
    {
        // Searches and LastQuery take the same lock, so a search may arrive on another thread than
        // the one that reads the records.
        std::lock_guard lock(mutex);
        queries.push_back(query);
        // Keeps just whether a modifier came along; queries and modifiers grow together, so equal
        // indexes belong to the same call.
        modifiers.push_back(modifier != nullptr);
        ids = found;
        return result;
    }

    std::mutex mutex;
    std::vector<RKGenSearch::CQueryPtr> queries;
    std::vector<bool> modifiers;
    // Ids handed back by the next searches. OpenForSearch sets them after the folders exist.
    std::vector<std::uint64_t> found;
    HRESULT result = S_OK;
};

// Module that carries no search logic itself and hands out the shared searcher when asked for its
// interface.
class CSearchModuleDouble : public CCatModuleTestDouble {
public:
    explicit CSearchModuleDouble(std::shared_ptr<CSearcherDouble> searcher)
        : CCatModuleTestDouble(GUID_CM_ISAttrSrch), m_searcher(std::move(searcher))
    {
    }
    bool QueryInterface(const GUID& iid, std::shared_ptr<void>& out) override
    {
        // Cleared first, so a refused interface id leaves a null pointer and not the caller's old
        // one.
        out.reset();
        if (iid != IID_CVQCatModuleISSearchI)
            return false;
        // The cast to the interface must come before the conversion to void. The receiver can only
        // cast back to the interface type, and the address of that base may differ from the
        // address of the whole object.
        out = std::static_pointer_cast<CVQCatModuleISSearchI>(m_searcher);
        return true;
    }

private:
    // Shared with the fixture, so the recorded queries stay readable after a module is gone.
    std::shared_ptr<CSearcherDouble> m_searcher;
};

class CSearchModuleFactory : public CCMFactoryI {
public:
    explicit CSearchModuleFactory(std::shared_ptr<CSearcherDouble> searcher) : m_searcher(std::move(searcher)) {}
    HRESULT CreateModule(const std::shared_ptr<CVQDataWorkspaceI>&, const std::shared_ptr<CCatFileMgrI>&,
                         const std::shared_ptr<CVQCatalog>&, CVQCatModulePtr& module) override
    {
        // A new module per call, yet with the same searcher, so the records stay in one place
        // however often a module is created.
        module = std::make_shared<CSearchModuleDouble>(m_searcher);
        return S_OK;
    }

private:
    std::shared_ptr<CSearcherDouble> m_searcher;
};

// Reads one query parameter as type T. An unset parameter gives nullopt, while one set with
// another type makes std::get throw, so a wrong type is not mistaken for a missing value.
template <class T>
std::optional<T> Param(const RKGenSearch::CQueryI& query, std::int32_t id)
{
    CTaggedValue value;
    if (!query.GetParam(id, value))
        return std::nullopt;
    return std::get<T>(value);
}

// Reduces the keys to their ids in the same order, which is the form the searcher answers in. The
// tests compare the views with the full keys, so they also check the way back from id to key.
std::vector<std::uint64_t> IdsOf(const SISKeyArray& keys)
{
    std::vector<std::uint64_t> ids;
    for (const SISKey& key : keys)
        ids.push_back(static_cast<std::uint64_t>(key.id));
    return ids;
}

class SearchCommandsTest : public ShellCommandsTest {
protected:
    void SetUp() override
    {
        ShellCommandsTest::SetUp();
        // Common starting point: one reused results view, two term properties and no limit. A test
        // changes what it needs after this.
        search->SetReuseResultView(true);
        search->SetTermProperties(L"SDAAls,SDADesc");
        search->SetSearchLimit(static_cast<DWORD>(-1));
    }

    QLineEdit* Box() { return frame->GetFrameCommandBars().GetQuickSearchEdit(); }
    CCmdCtrlSearch& Controller() { return frame->GetSearchController(); }
    // The results view id comes first and the form view id second. Until this call the quick
    // search and form commands stay disabled.
    void UseSearchViews() { Controller().SetSearchViews(QuerySearchResultsView, QuerySearchFormView); }
    // Opens the catalogue with the views set; the searcher finds every folder.
    SISKeyArray OpenForSearch(int folders)
    {
        // The ids can be taken only from an opened catalogue, so opening comes before filling the
        // searcher.
        const SISKeyArray keys = OpenWithFolders(folders);
        UseSearchViews();
        searcher->found = IdsOf(keys);
        return keys;
    }
    std::size_t Searches()
    {
        std::lock_guard lock(searcher->mutex);
        return searcher->queries.size();
    }
    // Null while no search has run, so the tests assert the number of searches before they
    // dereference it.
    RKGenSearch::CQueryPtr LastQuery()
    {
        std::lock_guard lock(searcher->mutex);
        return searcher->queries.empty() ? nullptr : searcher->queries.back();
    }

    // Must stay declared above searchModule: members are initialised in declaration order, and the
    // factory there takes a copy of this pointer.
    std::shared_ptr<CSearcherDouble> searcher = std::make_shared<CSearcherDouble>();
    ScopedFactory searchModule{GUID_CM_ISAttrSrch, std::make_shared<CSearchModuleFactory>(searcher)};
};

TEST_F(SearchCommandsTest, QuickSearchTextIsTrimmedAndEnablesTheSearchOnceItsViewsExist)
{
    // OpenForSearch would set the views at once; this test needs the state before that.
    OpenWithFolders(1);
    QLineEdit* box = Box();
    ASSERT_NE(box, nullptr);
    box->setText(QStringLiteral("films"));
    EXPECT_EQ(Controller().GetQuickSearchText(), L"films");
    // The results and form views are not there yet.
    EXPECT_FALSE(State(CCmdCtrlSearch::kCmdQuickSearch).enabled);
    EXPECT_FALSE(State(CCmdCtrlSearch::kCmdSearchForm).enabled);
    EXPECT_FALSE(State(CCmdCtrlSearch::kCmdQuickSearchOptions).enabled);
    EXPECT_TRUE(State(CCmdCtrlSearch::kCtlQuickSearch).enabled);

    int optionsShown = 0;
    // The callback alone enables the options command; the search views are still unset here.
    Controller().SetShowOptions([&optionsShown] { ++optionsShown; });
    EXPECT_TRUE(State(CCmdCtrlSearch::kCmdQuickSearchOptions).enabled);
    Command(CCmdCtrlSearch::kCmdQuickSearchOptions);
    EXPECT_EQ(optionsShown, 1);

    UseSearchViews();
    EXPECT_TRUE(State(CCmdCtrlSearch::kCmdSearchForm).enabled);
    struct Case {
        const char* typed;
        bool enabled;
        const wchar_t* kept; // after the update
    };
    // Blanks and tabs at the ends are dropped, so "  \t " counts as empty and disables the
    // command, while the blank inside "old films" stays.
    const Case cases[] = {
        {"", false, L""},
        {"  \t ", false, L""},
        {"  films ", true, L"films"},
        {"old films", true, L"old films"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        box->setText(QString::fromUtf8(c.typed));
        EXPECT_EQ(State(CCmdCtrlSearch::kCmdQuickSearch).enabled, c.enabled);
        EXPECT_EQ(Controller().GetQuickSearchText(), c.kept);
    }

    // 808 puts the focus into the box.
    frame->show();
    // Qt reports a focus widget only for an active window, so the frame is shown and activated and
    // the events are processed before focus is checked.
    frame->activateWindow();
    QApplication::processEvents();
    // Showing the window may already have focused the box; clearing it makes the command
    // responsible for the focus found below.
    box->clearFocus();
    Command(CCmdCtrlSearch::kCmdFocusQuickSearch);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), box);
}

TEST_F(SearchCommandsTest, QuickSearchFollowsTheSearchTypeAndTheTermProperties)
{
    const SISKeyArray folders = OpenForSearch(2);
    struct Case {
        const char* what;
        DWORD type;
        const wchar_t* properties;
        DWORD limit;
        DWORD termKind;
        bool enter; // the box's Enter, else command 767
        std::int32_t kind; // 0: no search
    };
    // The cases share one catalogue and one searcher and set all four settings afresh, so going
    // from type 3 back to type 1 also shows that nothing of the query text search lingers.
    const Case cases[] = {
        {"terms over the term properties", 0, L" SDAAls,SDADesc ", static_cast<DWORD>(-1), 1, true, 1},
        {"type 3 switches the same text to a query text", 3, L"SDAAls", 25, 0, false, 3},
        {"back to terms with a limit", 1, L"SDADesc", 7, 0, false, 1},
        {"empty term properties give 7171 and no search", 0, L"  ", static_cast<DWORD>(-1), 0, true, 0},
    };
    Box()->setText(QStringLiteral("  films "));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        search->SetSearchType(c.type);
        search->SetTermProperties(c.properties);
        search->SetSearchLimit(c.limit);
        search->SetTermSearchKind(c.termKind);
        boxes.clear();
        // The searcher keeps its queries across the cases, so a case is judged by the increase and
        // not by the total.
        const std::size_t before = Searches();
        if (c.enter)
            emit Box()->returnPressed();
        else
            Command(CCmdCtrlSearch::kCmdQuickSearch);

        if (c.kind == 0) {
            EXPECT_EQ(Searches(), before);
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0].text, Res(CCmdCtrlSearch::kNoTermPropertiesText));
            EXPECT_EQ(boxes[0].icon, QMessageBox::Warning);
            continue;
        }
        EXPECT_TRUE(boxes.empty());
        ASSERT_EQ(Searches(), before + 1);
        const auto query = LastQuery();
        EXPECT_EQ(Param<std::int32_t>(*query, RKGenSearch::QPARAM_KIND), c.kind);
        EXPECT_EQ(Param<std::wstring>(*query, RKGenSearch::QPARAM_TEXT), L"films");
        // The field is the same for both kinds, even in the third case, where the term properties
        // name only SDADesc.
        EXPECT_EQ(Param<std::wstring>(*query, RKGenSearch::QPARAM_FIELD), L"SDAAls");
        if (c.kind == 1) {
            // A leading blank marks the case whose properties need trimming: " SDAAls,SDADesc "
            // must arrive without its outer blanks. The other lists are expected unchanged.
            EXPECT_EQ(Param<std::wstring>(*query, RKGenSearch::QPARAM_FIELD_LIST), c.properties[0] == L' '
                                                                                    ? std::wstring(L"SDAAls,SDADesc")
                                                                                    : std::wstring(c.properties));
            EXPECT_EQ(Param<std::int32_t>(*query, RKGenSearch::QPARAM_DEFAULT_OP), static_cast<std::int32_t>(c.termKind));
        } else {
            EXPECT_FALSE(Param<std::wstring>(*query, RKGenSearch::QPARAM_FIELD_LIST));
        }
        // The limits 25 and 7 arrive as they are; the DWORD made from -1 stands for no limit and
        // must not arrive as a number.
        const std::optional<std::int32_t> limit = Param<std::int32_t>(*query, RKGenSearch::QPARAM_MAX_HITS);
        if (c.limit == static_cast<DWORD>(-1))
            EXPECT_FALSE(limit); // no limit leaves property 7 unset
        else
            EXPECT_EQ(limit, static_cast<std::int32_t>(c.limit));
        EXPECT_TRUE(searcher->modifiers.back()); // category names become ids
        ASSERT_FALSE(foundItems->views.empty());
        EXPECT_EQ(foundItems->views.back()->shown, folders);
    }
}

TEST_F(SearchCommandsTest, FormConditionsFollowTheFilledFields)
{
    using Conditions = std::vector<std::tuple<std::wstring, std::wstring, std::int32_t>>;
    // One letter per field makes the order visible in the last case: a to e, then the categories,
    // then t, r, l, y, m, g.
    SSearchFormFields every;
    every.common = {L"a", L"b", L"c", L"d", L"e"};
    // Both ids end up in a single condition with the text "4 9", not in two conditions.
    every.categories = {4, 9};
    every.media = {L"t", L"r", L"l", L"y", L"m", L"g"};
    SSearchFormFields first;
    first.common[0] = L"films";
    SSearchFormFields noCategory;
    noCategory.common[1] = L"about";
    SSearchFormFields media;
    media.media[3] = L"1999";

    struct Case {
        const char* what;
        SSearchFormFields fields;
        DWORD termKind;
        Conditions conditions;
    };
    // The third value of a condition is its operator. For SDAAls it is 1 under both term kinds,
    // and IS_CTG has 1 even under kind 0. The others follow the term kind: SDADesc gets 0 under
    // kind 0, MpYr gets 1 under kind 1 and 0 under kind 0.
    const Case cases[] = {
        {"only the first text, all terms", first, 0, {{L"SDAAls", L"films", 1}}},
        {"only the first text, any term", first, 1, {{L"SDAAls", L"films", 1}}},
        {"an empty category choice adds nothing", noCategory, 0, {{L"SDADesc", L"about", 0}}},
        {"a media field alone", media, 1, {{L"MpYr", L"1999", 1}}},
        {"nothing filled, nothing asked", SSearchFormFields{}, 0, {}},
        {"every field in order",
         every,
         0,
         {{L"SDAAls", L"a", 1},
          {L"SDADesc", L"b", 0},
          {L"IS_DOCUMENT_BODY", L"c", 0},
          {L"IS_NOTE_BODY", L"d", 0},
          {L"IS_PREVIEW_BODY", L"e", 0},
          {L"IS_CTG", L"4 9", 1},
          {L"MpTitle", L"t", 0},
          {L"MpArt", L"r", 0},
          {L"MpAlb", L"l", 0},
          {L"MpYr", L"y", 0},
          {L"MpCmt", L"m", 0},
          {L"MpGnr", L"g", 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The second argument comes back as QPARAM_COMBINE and the third as QPARAM_DEFAULT_OP,
        // also for a form with nothing filled in.
        const auto query = CVQUICmdSearchForm::BuildQuery(c.fields, 1, c.termKind);
        Conditions got;
        for (std::size_t i = 0; i < query->GetTermCount(); ++i) {
            RKGenSearch::STermCondition term;
            query->GetTerm(i, term);
            got.emplace_back(term.field, term.text, term.op);
        }
        EXPECT_EQ(got, c.conditions);
        EXPECT_EQ(Param<std::int32_t>(*query, RKGenSearch::QPARAM_KIND), 2);
        EXPECT_EQ(Param<std::int32_t>(*query, RKGenSearch::QPARAM_COMBINE), 1);
        EXPECT_EQ(Param<std::int32_t>(*query, RKGenSearch::QPARAM_DEFAULT_OP), static_cast<std::int32_t>(c.termKind));
        // Every condition names its own field, so the query as a whole has none.
        EXPECT_FALSE(Param<std::wstring>(*query, RKGenSearch::QPARAM_FIELD));
    }
}

TEST_F(SearchCommandsTest, FormSearchReadsTheFormViewAndShowsWhatItFound)
{
    const SISKeyArray folders = OpenForSearch(2);
    ASSERT_FALSE(forms->views.empty()); // the default layout's form
    // The double returns its fields when asked, so filling them after the view was made still
    // reaches the command.
    forms->views.back()->fields.common[0] = L"films";
    // The field kind is expected as QPARAM_COMBINE below; it differs from the term kind so that
    // swapping the two would show.
    search->SetFieldSearchKind(1);
    search->SetTermSearchKind(0);
    search->SetSearchLimit(10);
    Command(CCmdCtrlSearch::kCmdSearchForm);
    ASSERT_EQ(Searches(), 1u);
    const auto query = LastQuery();
    EXPECT_EQ(Param<std::int32_t>(*query, RKGenSearch::QPARAM_KIND), 2);
    EXPECT_EQ(query->GetTermCount(), 1u);
    EXPECT_EQ(Param<std::int32_t>(*query, RKGenSearch::QPARAM_COMBINE), 1);
    EXPECT_EQ(Param<std::int32_t>(*query, RKGenSearch::QPARAM_MAX_HITS), 10);
    EXPECT_FALSE(searcher->modifiers.back()); // the form gives category ids itself
    // The search opens the results view itself and makes it the active one.
    ASSERT_EQ(foundItems->views.size(), 1u);
    EXPECT_EQ(foundItems->views[0]->shown, folders);
    EXPECT_EQ(ActiveView(), foundItems->views[0]);

    // "Unlimited" (-1) leaves property 7 unset.
    search->SetSearchLimit(static_cast<DWORD>(-1));
    Command(CCmdCtrlSearch::kCmdSearchForm);
    ASSERT_EQ(Searches(), 2u);
    EXPECT_FALSE(Param<std::int32_t>(*LastQuery(), RKGenSearch::QPARAM_MAX_HITS));
}

TEST_F(SearchCommandsTest, ResultsViewIsReusedOnlyWhileReuseIsOn)
{
    OpenForSearch(1);
    Box()->setText(QStringLiteral("films"));
    ASSERT_TRUE(search->GetReuseResultView());
    EXPECT_TRUE(State(CCmdCtrlSearch::kCmdReuseResultView).checked);
    Command(CCmdCtrlSearch::kCmdQuickSearch);
    Command(CCmdCtrlSearch::kCmdQuickSearch);
    EXPECT_EQ(ViewsOfKind(kAppViewISSearchRes), 1u);
    ASSERT_EQ(foundItems->views.size(), 1u);
    // Two searches, one view: the second result went into the view that the first had opened.
    EXPECT_EQ(foundItems->views[0]->shows, 2);

    // The command flips the setting, so firing it again at the end turns reuse back on.
    Command(CCmdCtrlSearch::kCmdReuseResultView);
    EXPECT_FALSE(search->GetReuseResultView());
    EXPECT_FALSE(State(CCmdCtrlSearch::kCmdReuseResultView).checked);
    EXPECT_TRUE(State(CCmdCtrlSearch::kCmdReuseResultView).enabled);
    Command(CCmdCtrlSearch::kCmdQuickSearch);
    Command(CCmdCtrlSearch::kCmdQuickSearch);
    // The one view from before plus a new one for each of the two searches makes 3.
    EXPECT_EQ(ViewsOfKind(kAppViewISSearchRes), 3u);
    // Still 2, so the older view got neither of the later results.
    EXPECT_EQ(foundItems->views[0]->shows, 2);
    EXPECT_EQ(ActiveView(), foundItems->views.back());

    Command(CCmdCtrlSearch::kCmdReuseResultView);
    EXPECT_TRUE(search->GetReuseResultView());
}

TEST_F(SearchCommandsTest, FailedSearchIsShownAndTheResultsStay)
{
    const SISKeyArray folders = OpenForSearch(2);
    Box()->setText(QStringLiteral("films"));
    Command(CCmdCtrlSearch::kCmdQuickSearch);
    ASSERT_EQ(foundItems->views.size(), 1u);
    ASSERT_EQ(foundItems->views[0]->shown, folders);
    EXPECT_TRUE(boxes.empty());

    // The high bit makes this a failing HRESULT. The searcher still returns the folder ids with
    // it, so only the code tells the caller to discard them.
    searcher->result = static_cast<HRESULT>(0x808C006Cu); // the query does not parse
    Command(CCmdCtrlSearch::kCmdQuickSearch);
    // The second query did reach the searcher, so the warning comes from its answer and not from a
    // refusal beforehand.
    EXPECT_EQ(Searches(), 2u);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].icon, QMessageBox::Warning);
    EXPECT_FALSE(boxes[0].text.empty());
    // The count is the real proof that the view was left alone, because the failed search would
    // have delivered the same keys.
    EXPECT_EQ(foundItems->views[0]->shows, 1);
    EXPECT_EQ(foundItems->views[0]->shown, folders);
}

} // namespace
