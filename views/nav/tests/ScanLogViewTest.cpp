// The scan log made by its factory over a real catalogue and a sessions module double:
// each session shows its own entries (also two of the same minute, also an id above 32
// bits), entries of deleted items are left out, a long session's rows are made as the list
// reaches them, and no sessions (or no module) leave both lists empty.

#include "views/nav/views/CAppViewFactoryDetailImpl.h"
#include "views/nav/views/CAppViewScanLogImpl.h"
#include "views/nav/views/CSessionEntriesModel.h"
#include "views/nav/views/CSplitViewSessionData.h"
#include "views/nav/views/CSplitViewSessionsList.h"

#include "app/core/VQISRefHelpers.h"
#include "app/models/CVQAppModelCatalogImpl.h"
#include "app/models/CVQAppModelISViewImpl.h"
#include "app/models/VQAppModels.h"
#include "catalog/catalog/CVQCatalog.h"
#include "catalog/sessions/CSession.h"
#include "database/archives/CRKGetPasswordNoUIImpl.h"
#include "catalog/vfolders/UserItems.h"
#include "platform/ui/widgets/WidgetIds.h"
#include "platform/win/StrConv.h"
#include "services/settings/CVQAppSettings.h"
#include "services/startup/ServicesStartup.h"
#include "testsupport/ScopedTempDir.h"
#include "testsupport/catalog/CCatModuleIdle.h"
#include "testsupport/ui/WidgetShots.h"
#include "testsupport/uifw/CGuiExecutorManualImpl.h"
#include "uifw/widgets/host/CWidgetHostWnd.h"

#include <QScrollBar>
#include <QSplitter>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

using namespace QBUI;

namespace {

// Sessions as a test gives them, with their entries.
class CScanSessionsDouble : public CCatModuleIdle<VQReadISMedia::CCatModuleI> {
public:
    // One session as the double keeps it. Its id lives in info alone, and GetSessionEntries()
    // searches by that.
    struct SStored {
        VQReadISMedia::CSessionInfoPtr info;
        std::vector<VQReadISMedia::SSessionEntry> entries;
    };

    HRESULT VerifyMedia(const CVQISPtr&, const VQReadISMedia::CISReadingUICallbackPtr&, std::uint64_t&) override
    {
        // The view under test has no need to verify media or begin sessions. A call would get a
        // plain failure, with the output arguments left untouched.
        return E_NOTIMPL;
    }
    HRESULT BeginSession(const VQReadISMedia::CISReadingUICallbackPtr&, CVQISMediaReaderCallbackPtr&,
                         std::uint64_t&) override
    {
        return E_NOTIMPL;
    }
    bool GetSessionCount(std::size_t& count) override
    {
        count = stored.size();
        return true;
    }
    bool GetSession(std::size_t index, VQReadISMedia::CSessionInfoPtr& info) override
    {
        // An index past the end is refused and info stays as the caller passed it.
        if (index >= stored.size())
            return false;
        info = stored[index].info;
        return true;
    }
    bool GetSessionEntries(std::uint64_t sessionId, VQReadISMedia::CSession& session) override
    {
        for (const SStored& s : stored) {
            // Compares the whole 64-bit id. A view that cut ids to 32 bits would ask for 7 instead
            // of 2^32 + 7 and be given the other session's entries, which the tests would notice.
            if (s.info->GetID() != sessionId)
                continue;
            for (const auto& entry : s.entries)
                session.Add(entry);
            // Also reached for a session without entries: true means that the session is known,
            // not that something was added.
            return true;
        }
        return false;
    }
    bool DeleteSession(std::uint64_t) override { return false; }
    bool DeleteAllSessions() override { return false; }

    // Appends, so the order of the calls is the index order seen by GetSession(). Ids are not
    // checked for duplicates; with two alike, GetSessionEntries() finds the first.
    void Add(std::uint64_t id, std::int64_t start, std::vector<VQReadISMedia::SSessionEntry> entries)
    {
        auto info = std::make_shared<VQReadISMedia::CSessionInfo>(id);
        info->SetStart(start);
        stored.push_back({info, std::move(entries)});
    }

    std::vector<SStored> stored;
};

// Holds a catalogue with three named folders and a pane to show the view in. The view itself is
// made by each test through MakeView() or MakeViewOver(), because the source of the sessions
// differs between them.
class ScanLogViewTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // A static local, so the services start once per process even when the suite is set up
        // again, and a failed start is remembered and reported each time.
        static const bool started = InitServiceObjects(std::make_shared<CRKGetPasswordNoUIImpl>());
        ASSERT_TRUE(started);
    }

    void SetUp() override
    {
        SetAppModels({catalog, isView});
        ASSERT_EQ(catalog->CreateCatalog(dir.WPath("log.vqdb")), S_OK);
        CVQISPtr root;
        ASSERT_EQ(catalog->GetCatalog()->GetISModule()->GetRootIS(CVQCatalog::kRootKindDiscs, root), S_OK);
        for (const wchar_t* name : {L"alpha", L"bravo", L"charlie"}) {
            CVQISPtr item;
            ASSERT_EQ(AddVirtualFolder(name, root, &item), S_OK);
            // Session entries name their item by id, so tests look ids up here and then expect the
            // folder's name in the list.
            ids[name] = item->GetID();
        }
        auto* layout = new QVBoxLayout(&pane);
        layout->setContentsMargins(0, 0, 0, 0);
        pane.resize(480, 220);
    }

    void TearDown() override
    {
        // The view and its window go before the catalogue is shut down and the models are cleared,
        // so that neither outlives the data it shows.
        view.reset();
        window.reset();
        catalog->OnAppExit();
        ClearAppModels();
    }

    // The view as the view manager makes it; lookup empty: the catalogue's own module.
    void MakeView(CAppViewScanLogImpl::SessionsLookup lookup)
    {
        CAppViewFactoryDetailImpl<CAppViewScanLogImpl> factory([] { return SDetailViewEnv(); });
        RKUIMFC::CAppViewPtr made;
        factory.CreateView(&paneHost, 910, made, window);
        view = std::dynamic_pointer_cast<CAppViewScanLogImpl>(made);
        ASSERT_NE(view, nullptr);
        // Has to come before OnCreated(), so that whatever is read from there on comes from the
        // test's sessions and not from the catalogue's module.
        if (lookup)
            view->SetSessionsLookup(std::move(lookup));
        view->OnCreated();
        pane.layout()->addWidget(QBUI::CWidgetHostWnd::WidgetOf(window.get()));
        pane.show();
    }
    void MakeViewOver(std::shared_ptr<CScanSessionsDouble> double_)
    {
        // The captured pointer keeps the double alive for as long as the view holds the lookup.
        // The catalogue passed in is ignored.
        MakeView([double_](const CVQCatalog&) { return double_; });
    }
    // The rows the list has made so far.
    static std::vector<std::string> Rows(const QTreeView& list)
    {
        const QAbstractItemModel& model = *list.model();
        std::vector<std::string> rows;
        for (int i = 0; i < model.rowCount(); ++i) {
            QStringList cells;
            for (int c = 0; c < model.columnCount(); ++c)
                cells << model.index(i, c).data().toString();
            // Joins the columns into one string, such as "alpha | Read error". The sessions list
            // has one column, so its rows are just the time text.
            rows.push_back(cells.join(QStringLiteral(" | ")).toStdString());
        }
        return rows;
    }
    std::vector<std::string> Entries() const { return Rows(*view->GetSessionData()); }
    void SelectSession(int row)
    {
        auto* list = view->GetSessionsList();
        // Making a row current is what a click does too; the view answers by refilling the entries
        // list before this returns, so tests read Entries() right after it.
        list->setCurrentItem(list->topLevelItem(row));
    }

    // Declared first and so destroyed last, after the catalogue that has its file in this folder
    // is gone.
    ScopedTempDir dir;
    std::shared_ptr<CVQAppModelCatalogImpl> catalog =
        std::make_shared<CVQAppModelCatalogImpl>(std::make_shared<CVQAppSettings>());
    std::shared_ptr<CVQAppModelISViewImpl> isView =
        std::make_shared<CVQAppModelISViewImpl>(std::make_shared<CGuiExecutorManualImpl>());
    std::map<std::wstring, std::uint64_t> ids;
    QWidget pane;
    // Built from the address of pane, so it must stay declared after it; destruction then runs the
    // other way round.
    QBUI::CWidgetHostWnd paneHost{&pane, false};
    std::shared_ptr<CHostWndI> window;
    std::shared_ptr<CAppViewScanLogImpl> view;
};

} // namespace

TEST_F(ScanLogViewTest, TheViewIsASplitterOfTwoReportLists)
{
    MakeView({});
    // The view answers for one interface and must refuse the other, so both outcomes of
    // QueryInterface() are covered.
    for (const auto& [iid, answers] : {std::pair{IID_CAppViewI, true}, std::pair{CVQAppViewI::GetIID(), false}}) {
        std::shared_ptr<void> out;
        EXPECT_EQ(view->QueryInterface(iid, out), answers);
    }
    EXPECT_EQ(view->GetTitle(), L"Scan Log");
    EXPECT_EQ(view->GetIcon(), 144u);
    auto* splitter = qobject_cast<QSplitter*>(QBUI::FindWidgetById(&pane, 0xE900));
    ASSERT_NE(splitter, nullptr);
    ASSERT_EQ(splitter->count(), 2);
    // The order matters, not just the count: sessions on the left, entries of the selected one on
    // the right.
    EXPECT_EQ(splitter->widget(0), view->GetSessionsList());
    EXPECT_EQ(splitter->widget(1), view->GetSessionData());
    const QTreeWidget& left = *view->GetSessionsList();
    const QTreeView& right = *view->GetSessionData();
    EXPECT_EQ(left.headerItem()->text(0), "Scanned");
    EXPECT_EQ(left.columnWidth(0), 100);
    EXPECT_EQ(right.model()->headerData(0, Qt::Horizontal).toString(), "Name");
    EXPECT_EQ(right.model()->headerData(1, Qt::Horizontal).toString(), "Result");
    EXPECT_EQ(right.columnWidth(0), 100);
    EXPECT_EQ(right.columnWidth(1), 200);
    // The catalogue's own module, which holds no session yet.
    EXPECT_TRUE(Rows(left).empty());
    EXPECT_TRUE(Entries().empty());
}

// Two sessions of the same minute, the second with an id whose low 32 bits are the first's:
// each shows its own entries, and an entry whose item is gone is left out.
TEST_F(ScanLogViewTest, EachSessionShowsItsOwnEntries)
{
    constexpr std::uint64_t kFirst = 7;
    // 4294967303, whose low 32 bits are 7, the same as kFirst. The two ids differ in the high word
    // alone.
    constexpr std::uint64_t kSecond = (std::uint64_t{1} << 32) + kFirst;
    constexpr std::int64_t kStart = 1'780'000'020; // seconds since 1970, mid-minute
    auto sessions = std::make_shared<CScanSessionsDouble>();
    sessions->Add(kFirst, kStart, {{ids.at(L"alpha"), nullptr, E_FAIL, 0}, {ids.at(L"bravo"), nullptr, VQReadISMedia::kResultCRCMismatch, 0}});
    // kStart divides evenly by 60, so 20 seconds later is still the same minute and both rows show
    // the same time. The cast is needed because the literal is unsigned and too big for a signed
    // HRESULT, which braces would reject as narrowing.
    sessions->Add(kSecond, kStart + 20,
                  {{ids.at(L"charlie"), nullptr, static_cast<HRESULT>(0x80040154), 0},
                   {987654321, nullptr, E_FAIL, 0}});
    MakeViewOver(sessions);

    const std::vector<std::string> times = Rows(*view->GetSessionsList());
    ASSERT_EQ(times.size(), 2u);
    EXPECT_EQ(times[0], times[1]) << "the same minute";
    // With equal texts the id is what tells the rows apart, so the list must keep it in full, high
    // word included.
    EXPECT_EQ(view->GetSessionsList()->SessionIdAt(1), kSecond);

    struct Case {
        int row;
        std::vector<std::string> entries;
    } const cases[] = {
        {0, {"alpha | Read error", "bravo | Checksum mismatch"}},
        {1, {"charlie | No handler for this kind of item"}},
        {0, {"alpha | Read error", "bravo | Checksum mismatch"}},
    };
    // Row 0 is selected when the list is filled.
    EXPECT_EQ(view->GetSessionsList()->currentItem(), view->GetSessionsList()->topLevelItem(0));
    // Row 0 is already current in the first round, so selecting it changes nothing and the entries
    // must be there from the filling. Going to row 1 and back then shows that a new selection
    // replaces the old entries instead of adding to them.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        SelectSession(c.row);
        EXPECT_EQ(Entries(), c.entries);
        if (c.row == 1)
            qbtest::SaveScreenshot(&pane, "scan_log_view");
    }
}

TEST_F(ScanLogViewTest, NoSessionsOrNoModuleLeaveBothListsEmpty)
{
    struct Case {
        const char* what;
        // The two cases differ in what the view gets: a module that reports zero sessions, or a
        // null pointer in place of a module.
        CAppViewScanLogImpl::SessionsLookup lookup;
    } const cases[] = {
        {"no sessions", [](const CVQCatalog&) { return std::make_shared<CScanSessionsDouble>(); }},
        {"no module", [](const CVQCatalog&) { return std::shared_ptr<VQReadISMedia::CCatModuleI>(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MakeView(c.lookup);
        EXPECT_TRUE(Rows(*view->GetSessionsList()).empty());
        EXPECT_TRUE(Entries().empty());
        // Both cases run in one test, so the view and its window are dropped here, in the order
        // TearDown() uses, before the next round makes new ones.
        view.reset();
        window.reset();
    }
}

// A session of more entries than the list makes rows for at a time: the first chunk shows at
// once, the rest as the list is scrolled to its end, every entry of an item in session order
// and none of a deleted item.
TEST_F(ScanLogViewTest, ALongSessionMakesItsRowsAsTheListReachesThem)
{
    // Three chunks and a bit. Even with a seventh of the entries dropped below, more than two
    // chunks of rows remain, so the first chunk cannot be the whole list.
    constexpr int kCount = 3 * CSessionEntriesModel::kChunkRows + 10;
    const wchar_t* const names[] = {L"alpha", L"bravo", L"charlie"};
    std::vector<VQReadISMedia::SSessionEntry> entries;
    std::vector<std::string> expected;
    for (int i = 0; i < kCount; ++i) {
        // True for i = 3, 10, 17 and so on. These entries get ids from 900003 up, which no item
        // has, and are not added to expected.
        if (i % 7 == 3) {
            entries.push_back({900000 + static_cast<std::uint64_t>(i), nullptr, E_FAIL, 0});
            continue;
        }
        // The names rotate with i, and dropped entries leave gaps in the rotation: expected starts
        // alpha, bravo, charlie, bravo, charlie, alpha. A row lost or out of place therefore shows
        // up in the comparison.
        const wchar_t* name = names[i % 3];
        entries.push_back({ids.at(name), nullptr, VQReadISMedia::kResultCRCMismatch, 0});
        expected.push_back(qbwin::WideToUtf8(name) + " | Checksum mismatch");
    }
    auto sessions = std::make_shared<CScanSessionsDouble>();
    sessions->Add(5, 1'780'000'000, entries);
    MakeViewOver(sessions);
    qbtest::PumpEvents();

    CSplitViewSessionData& list = *view->GetSessionData();
    const std::vector<std::string> first = Entries();
    // At least a chunk, not exactly one, since a list may fetch more to fill its height.
    ASSERT_GE(first.size(), static_cast<std::size_t>(CSessionEntriesModel::kChunkRows));
    // Also guards std::equal below, which walks expected for as long as first lasts and would run
    // past its end if first were longer.
    ASSERT_LT(first.size(), expected.size());
    EXPECT_TRUE(std::equal(first.begin(), first.end(), expected.begin()));
    EXPECT_GT(list.Entries().GetPendingCount(), 0u);

    QScrollBar& bar = *list.verticalScrollBar();
    // The step limit ends the loop if the list stops making rows; the check after it then fails
    // instead of the test hanging.
    for (int step = 0; step < kCount && list.Entries().GetPendingCount() > 0; ++step) {
        // The maximum is read anew each time, because it grows as rows are added and the old end
        // is no longer the end.
        bar.setValue(bar.maximum());
        qbtest::PumpEvents();
    }
    EXPECT_EQ(list.Entries().GetPendingCount(), 0u);
    EXPECT_EQ(Entries(), expected);
}
