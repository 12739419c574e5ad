/*
 * Damages a small saved item catalogue with SQL run on its file, opens it again and checks what
 * the repair finds, mends and reports. A typical table case goes from the damage through a repair,
 * its events and its report to a second check, and then to the tree read back after saving,
 * closing and opening. CheckModule answers S_OK when it found damage and S_FALSE when it found
 * none, while S_OK from a repair means it was done. The later tests load doubles of repairing
 * modules beside the real one to watch order, failure and progress. The doubles sit in a shared
 * registry, so these tests close the catalogue and then take their registrations out.
 */
#include "catalog/module/CatalogCodes.h"
#include "catalog/module/CatalogGuids.h"
#include "catalog/registry/CCatalogRegistry.h"
#include "catalog/startup/CatalogStartup.h"
#include "catalog/repair/CCmdRepairCatalogImpl.h"
#include "catalog/repair/CatalogRepair.h"
#include "core/uicontext/CVQDoublePrgOperationI.h"
#include "core/uicontext/CVQPrgIndObjectBaseImpl.h"
#include "core/uicontext/CVQStatusTextI.h"
#include "core/uicontext/CVQUICntxBaseImpl.h"
#include "model/events/CVQEvent.h"
#include "model/events/ItemModelEvents.h"
#include "model/helpers/ISAttrHelpers.h"
#include "testsupport/catalog/CCatModuleIdle.h"
#include "testsupport/catalog/ItemCatalogFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Collects the change and deletion events that arrive while an object of it lives. Tests create it
// after the damaged catalogue is open, so that what it holds stems from the repair.
struct SEvents : CVQEvent<CISChangedEvt>::CVQEvtHandler, CVQEvent<CISDeletedEvt>::CVQEvtHandler {
    bool OnEvent(const CISChangedEvt& e, CVQCmdCallbackI*) override
    {
        // The ids of all change events run together in one list, so an item changed in two events
        // appears twice. Comparing with an exact list therefore also checks that nothing was
        // announced more than once.
        for (const auto& c : e.GetChanges())
            changed.push_back(c.id);
        ++changeFires;
        return true;
    }
    bool OnEvent(const CISDeletedEvt& e, CVQCmdCallbackI*) override
    {
        // One entry per event, not per id: even a deletion event without ids leaves an empty
        // vector here, so deleted.empty() proves that no such event came at all.
        deleted.push_back(std::vector<ULONGLONG>(e.ids.begin(), e.ids.end()));
        return true;
    }
    std::vector<ULONGLONG> changed;
    int changeFires = 0;
    std::vector<std::vector<ULONGLONG>> deleted;
};

// root 1 -> disc 2 -> sub 3 -> file 4; root 1 -> disc 5, saved and closed.
class ItemRepair : public ::testing::Test {
protected:
    // The order of creation fixes the ids that the SQL and the expectations use: root 1, disc 2,
    // sub 3, file 4, other 5. Moving or adding an item here shifts those numbers in every case
    // below.
    void SetUp() override
    {
        f.Create();
        CVQISPtr disc = f.MakeFolder(f.Root(), L"Disc");
        CVQISPtr sub = f.MakeFolder(disc, L"Sub");
        f.MakeChild(sub, L"file");
        f.MakeFolder(f.Root(), L"Other");
        f.Save();
        f.Close();
    }
    // Expects a closed catalogue, as SetUp leaves it: the SQL changes the stored rows first, and
    // the opening afterwards loads them in their damaged state.
    void Damage(const std::string& sql)
    {
        f.ExecuteOnFile(sql);
        f.Open();
    }
    // The catalogue of SetUp made again, then damaged and opened: one case of a table.
    void DamageAfresh(const std::string& sql)
    {
        // The first case of a table comes here with the catalogue already closed by SetUp, later
        // ones with it still open from the case before, so Close has to accept both.
        f.Close();
        SetUp();
        Damage(sql);
    }
    // Any failure of GetIS counts as absent; the helper does not tell a missing row from one that
    // could not be loaded.
    bool Exists(ULONGLONG id)
    {
        CVQISPtr item;
        return SUCCEEDED(f.Module()->GetIS(id, item));
    }
    // Asks the items module directly with a throwaway context, so other loaded modules take no
    // part, unlike with CCmdRepairCatalogImpl.
    HRESULT FullRepair() { return f.Module()->Repair(f.Catalog(), std::make_shared<CVQUICntxBaseImpl>()); }

    ItemCatalogFixture f;
};

} // namespace

TEST_F(ItemRepair, HealthyCatalogueHasNothingToRepair)
{
    f.Open();
    SRepairProblem problem;
    EXPECT_EQ(f.Module()->CheckModule(problem), S_FALSE);
    SEvents events;
    // Both repairs answer S_OK even with nothing to do; that they left the tree alone shows in the
    // missing events.
    EXPECT_EQ(f.Module()->RepairOrphans(0), S_OK);
    EXPECT_EQ(FullRepair(), S_OK);
    EXPECT_TRUE(events.deleted.empty());
    EXPECT_TRUE(events.changed.empty());
    EXPECT_TRUE(Exists(4));
}

// Where each item of SetUp hangs after a repair (its parent's id; kRecovered: the folder of
// recovered items below the root).
constexpr ULONGLONG kRecovered = ~0ull;

// Nothing reachable is lost and nothing is deleted: a row that reaches no root goes back to
// the item whose child list names it, else into the folder of recovered items with what
// hangs below it; the repair says what it changed.
TEST_F(ItemRepair, RowsThatReachNoRootAreGivenBackOrKeptNeverDeleted)
{
    // One damage with the tree expected after it. The entry for item id is parents[id - 2], so {1,
    // 2, 3, 1} is the undamaged tree: 2 below 1, 3 below 2, 4 below 3 and 5 below 1.
    struct SCase {
        const char* what;
        std::string sql;
        // The parents of items 2 to 5 after the repair (0: the row is not there to begin with).
        std::vector<ULONGLONG> parents;
        const wchar_t* report; // a part of what the repair says
    };
    // The hexadecimal lists hold a byte length and then eight bytes per id, lowest byte first:
    // 08000000 and 0500000000000000 give a root that lists item 5 alone, so nobody names the disc
    // any more. In the unlisted cycle 2 and 3 point at each other; it is cut at 3, which goes to
    // the recovered folder and keeps both 2 and 4 below it.
    const SCase cases[] = {
        // The root still lists the disc: it is given back to the root.
        {"a parentless disc the root lists", "update tblISData set ID_Parent = NULL where ID_IS = 2", {1, 2, 3, 1},
         L"1 items were put back in the folder that lists them."},
        {"a parentless disc nobody lists",
         "update tblISData set ID_Parent = NULL where ID_IS = 2; update tblISData set BIN_Children = x'040000000800000005"
         "00000000000000' where ID_IS = 1",
         {kRecovered, 2, 3, 1}, L"1 items that could not be placed in the tree were kept, with what hangs below them, in"},
        {"a missing parent", "delete from tblISData where ID_IS = 2", {0, kRecovered, 3, 1},
         L"1 items that could not be placed in the tree were kept, with what hangs below them, in"},
        // Two rows that are each other's parent; the root still lists one of them.
        {"a two-row cycle listed by the root", "update tblISData set ID_Parent = 3 where ID_IS = 2", {1, 2, 3, 1},
         L"1 items were put back in the folder that lists them."},
        {"a two-row cycle listed by nobody",
         "update tblISData set ID_Parent = 3 where ID_IS = 2; update tblISData set BIN_Children = x'04000000080000000500"
         "000000000000' where ID_IS = 1",
         {3, kRecovered, 3, 1}, L"1 items that could not be placed in the tree were kept, with what hangs below them, in"},
    };
    for (const SCase& c : cases) {
        // Quick and full repair must lead to the same tree and the same report, so each starts
        // from its own freshly damaged catalogue instead of from the result of the other.
        for (const bool quick : {true, false}) {
            SCOPED_TRACE(std::string(c.what) + (quick ? ", quick repair" : ", full repair"));
            DamageAfresh(c.sql);
            SEvents events;
            EXPECT_EQ(quick ? f.Module()->RepairOrphans(0) : FullRepair(), S_OK);
            EXPECT_TRUE(events.deleted.empty());
            const std::wstring report = f.Module()->TakeRepairReport();
            EXPECT_NE(report.find(c.report), std::wstring::npos) << qbwin::WideToUtf8(report);
            // Taking the report also empties it: the second call finds nothing, so a later repair
            // cannot repeat old lines.
            EXPECT_TRUE(f.Module()->TakeRepairReport().empty());
            SRepairProblem problem;
            EXPECT_EQ(f.Module()->CheckModule(problem), S_FALSE) << qbwin::WideToUtf8(problem.text);
            // Saving, closing and opening again makes the checks below look at what reached the
            // file, not at the tree the repair left in memory.
            f.Save();
            f.Close();
            f.Open();
            // Stays 0 when the root has no folder of recovered items. A case that expects
            // kRecovered then gets 0 as expected parent and fails at the existence check, because
            // the row is there.
            ULONGLONG recovered = 0;
            for (ULONGLONG child : f.Root()->GetChildIDs()) {
                CVQISPtr item;
                ASSERT_EQ(f.Module()->GetIS(child, item), S_OK);
                if (GetISStringAttr(item, L"SDAAls") == L"Recovered items")
                    recovered = child;
            }
            for (ULONGLONG id = 2; id <= 5; ++id) {
                // Turns the marker into the id the folder received in this run, which the table
                // cannot know beforehand. For item 3 of the missing parent case parents[1] is
                // kRecovered, so the folder's id is expected.
                const ULONGLONG expected = c.parents[id - 2] == kRecovered ? recovered : c.parents[id - 2];
                CVQISPtr item;
                EXPECT_EQ(SUCCEEDED(f.Module()->GetIS(id, item)), expected != 0) << id;
                // Item 2 of the missing parent case ends here, since its row was deleted by the
                // damage itself; so does an item that failed to load, after its failure was noted
                // above.
                if (!item || expected == 0)
                    continue;
                EXPECT_EQ(item->GetParentID(), expected) << id;
                // Each item is listed by its parent, once.
                CVQISPtr parent;
                ASSERT_EQ(f.Module()->GetIS(expected, parent), S_OK) << id;
                const auto& listed = parent->GetChildIDs();
                EXPECT_EQ(std::count(listed.begin(), listed.end(), id), 1) << id;
            }
        }
    }
}

// Damage of the child lists alone: each list is made again from the rows.
TEST_F(ItemRepair, FullRepairMendsChildLists)
{
    // The list is 0x18 = 24 bytes long and names 2, 5 and 0x63 = 99. No row has id 99, so
    // rebuilding the root's list from the rows drops it and leaves {2, 5}.
    DamageAfresh("update tblISData set BIN_Children = "
                 "x'040000001800000002000000000000000500000000000000" "6300000000000000' where ID_IS = 1");
    SEvents events;
    EXPECT_EQ(FullRepair(), S_OK);
    EXPECT_TRUE(events.deleted.empty());
    // Just the root is announced as changed, and once, since its list is the one thing that
    // differs. No item was moved, so the report further down stays empty.
    EXPECT_EQ(events.changed, std::vector<ULONGLONG>{1});
    EXPECT_EQ(f.Root()->GetChildIDs(), (std::vector<ULONGLONG>{2, 5}));
    EXPECT_TRUE(f.Module()->TakeRepairReport().empty());
}

// A stored child list of the given ids.
std::string ChildList(const std::vector<unsigned>& ids)
{
    // The length is written as a single byte, which limits a list to 31 ids (31 * 8 = 248); 32 ids
    // would give 256 and a third digit. Two ids give 16, written as 10.
    char head[32];
    std::snprintf(head, sizeof head, "x'04000000%02x000000", static_cast<unsigned>(ids.size() * 8));
    std::string text = head;
    for (unsigned id : ids) {
        char one[24];
        // An id fills the lowest of its eight bytes and the other seven are zeros, so ids must
        // stay below 256. Id 99 becomes 63 followed by fourteen zeros.
        std::snprintf(one, sizeof one, "%02x00000000000000", id);
        text += one;
    }
    return text + "'";
}

TEST_F(ItemRepair, CheckReportsEachTreeDamageAndTheQuickRepairMendsItKeepingEveryReachableItem)
{
    // reported is a part of the text CheckModule must give; gone names the ids from 2 to 5 that
    // may be missing afterwards. It is empty in each case here, so all four items have to survive.
    struct SCase {
        const char* what;
        std::string sql;
        const char* reported;
        std::vector<ULONGLONG> rootChildren; // after the repair
        std::vector<ULONGLONG> gone;
    };
    // The numbers in the texts follow from the tree. With 2 and 3 as each other's parent, file 4
    // hangs below the cycle too, which makes 3 items out of reach. The list x'0400' breaks off
    // after two bytes, before its length, and so cannot be read.
    const SCase cases[] = {
        {"a child listed twice", "update tblISData set BIN_Children = " + ChildList({2, 5, 2}) + " where ID_IS = 1",
         "1 child ids are listed twice", {2, 5}, {}},
        {"a child list naming the root (a loop)",
         "update tblISData set BIN_Children = " + ChildList({4, 1}) + " where ID_IS = 3",
         "1 child ids are listed under an item that is not their parent", {2, 5}, {}},
        {"a child id without a row", "update tblISData set BIN_Children = " + ChildList({2, 5, 99}) + " where ID_IS = 1",
         "1 child ids name no item", {2, 5}, {}},
        {"an item missing from its parent's list",
         "update tblISData set BIN_Children = " + ChildList({2}) + " where ID_IS = 1",
         "1 items are missing from their parent's child list", {2, 5}, {}},
        {"a two-row cycle", "update tblISData set ID_Parent = 3 where ID_IS = 2",
         "3 items cannot be reached from a root", {2, 5}, {}},
        {"an unreadable child list", "update tblISData set BIN_Children = x'0400' where ID_IS = 1",
         "1 child lists cannot be read", {2, 5}, {}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        DamageAfresh(c.sql);
        SRepairProblem problem;
        // Without reported damage the rest of the case would prove nothing, so the test stops here
        // instead of going on.
        ASSERT_EQ(f.Module()->CheckModule(problem), S_OK);
        EXPECT_EQ(problem.module, GUID_CM_ISBase);
        EXPECT_NE(problem.text.find(qbwin::Utf8ToWide(c.reported)), std::wstring::npos) << qbwin::WideToUtf8(problem.text);
        ASSERT_EQ(f.Module()->RepairOrphans(0), S_OK);
        EXPECT_EQ(f.Module()->CheckModule(problem), S_FALSE) << qbwin::WideToUtf8(problem.text);
        f.Save();
        f.Close();
        f.Open();
        EXPECT_EQ(f.Root()->GetChildIDs(), c.rootChildren);
        for (ULONGLONG id : {2, 3, 4, 5})
            EXPECT_EQ(Exists(id), std::find(c.gone.begin(), c.gone.end(), id) == c.gone.end()) << id;
    }
}

TEST_F(ItemRepair, AChildListStoredWithoutBytesIsAnEmptyListNotDamage)
{
    // Both items chosen are leaves, so an empty list is the truth for them; the same change to an
    // item with children would be real damage.
    struct SCase {
        const char* what;
        const char* sql;
    };
    const SCase cases[] = {
        {"NULL", "update tblISData set BIN_Children = NULL where ID_IS in (4, 5)"},
        {"no bytes", "update tblISData set BIN_Children = x'' where ID_IS in (4, 5)"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        DamageAfresh(c.sql);
        SRepairProblem problem;
        EXPECT_EQ(f.Module()->CheckModule(problem), S_FALSE) << qbwin::WideToUtf8(problem.text);
        for (ULONGLONG id : {4, 5}) {
            CVQISPtr item;
            ASSERT_EQ(f.Module()->GetIS(id, item), S_OK) << id;
            EXPECT_TRUE(item->GetChildIDs().empty()) << id;
        }
        // A child added below the empty list is stored and read back.
        CVQISPtr other;
        ASSERT_EQ(f.Module()->GetIS(5, other), S_OK);
        f.MakeChild(other, L"added");
        // The handle is let go before the catalogue closes, and item 5 is fetched anew after the
        // opening, so the count of one child comes from the file.
        other.reset();
        f.Save();
        f.Close();
        f.Open();
        ASSERT_EQ(f.Module()->GetIS(5, other), S_OK);
        EXPECT_EQ(other->GetChildIDs().size(), 1u);
    }
}

// Walks the hold through its states: a check that finds damage sets it, HoldSaves(false) lifts it,
// another check sets it again, and a successful repair lifts it for good.
TEST_F(ItemRepair, AFoundDamageHoldsSavesUntilRepairedOrTheUserSavesAnyway)
{
    Damage("update tblISData set ID_Parent = NULL where ID_IS = 2");
    std::vector<SRepairProblem> problems;
    ASSERT_EQ(CheckCatalogForRepair(*f.Catalog(), problems), S_OK);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(f.Catalog()->Save(), VQ_E_CAT_DAMAGED);
    // The user chose to save as it is.
    f.Catalog()->HoldSaves(false);
    EXPECT_EQ(f.Catalog()->Save(), S_OK);
    // Saving as it is did not mend anything, so the next check finds the same damage and holds the
    // saves once more. Lifting the hold counts until the next check, not for the whole session.
    ASSERT_EQ(CheckCatalogForRepair(*f.Catalog(), problems), S_OK);
    EXPECT_EQ(f.Catalog()->Save(), VQ_E_CAT_DAMAGED);
    EXPECT_EQ(RepairCatalogProblems(*f.Catalog(), 0), S_OK);
    EXPECT_EQ(f.Catalog()->Save(), S_OK);
    EXPECT_TRUE(Exists(2));
}

TEST_F(ItemRepair, AnUnsavedNewItemSurvivesTheRepair)
{
    f.Open();
    // The item has no row in the file yet. A repair that went by the stored rows alone would take
    // it for a child id without an item and drop it.
    CVQISPtr fresh = f.MakeChild(f.Root(), L"new, not saved");
    SRepairProblem problem;
    EXPECT_EQ(f.Module()->CheckModule(problem), S_FALSE);
    EXPECT_EQ(FullRepair(), S_OK);
    fresh.reset();
    f.Save();
    f.Close();
    f.Open();
    // SetUp used the ids 1 to 5, so the new item received 6.
    EXPECT_TRUE(Exists(6));
}

namespace {

// A repairing module that records when it was asked and can fail.
class CRepairModuleDouble : public CCatModuleIdle<>,
                            public CVQCatModuleRepairI,
                            public std::enable_shared_from_this<CRepairModuleDouble> {
public:
    // rows: how many rows the repair counts, one Advance each (none: ten steps unreported).
    CRepairModuleDouble(GUID guid, std::vector<std::string>* calls, bool fail, LONG rows)
        : CCatModuleIdle(guid), m_calls(calls), m_fail(fail), m_rows(rows)
    {
    }
    bool QueryInterface(const GUID& iid, std::shared_ptr<void>& out) override
    {
        out.reset();
        // The pointer is cast to the interface before it becomes a shared_ptr<void>, since the
        // caller turns it back into exactly that type and the base classes lie at different
        // addresses. shared_from_this needs the module to be owned by a shared_ptr, which the
        // factory's make_shared provides.
        if (iid == IID_CVQCatModuleRepairI)
            out = std::static_pointer_cast<CVQCatModuleRepairI>(shared_from_this());
        return out != nullptr;
    }

    HRESULT CheckModule(SRepairProblem&) override { return S_FALSE; }
    // Fails by return code, while Repair throws, so both ways of failing are covered. It leaves no
    // entry in m_calls, which therefore lists full repairs alone.
    HRESULT RepairOrphans(LONG) override { return m_fail ? E_FAIL : S_OK; }
    HRESULT Repair(const std::shared_ptr<CVQCatalog>&, const CVQUICntxPtr& ui) override
    {
        // Noted before the failure, so that a module that throws still shows up as having been
        // asked.
        m_calls->push_back(qbwin::WideToUtf8(qbwin::GuidToString(m_guid)));
        if (m_fail)
            throw CVQError(E_FAIL, L"cannot");
        if (m_rows > 0) {
            // The text is set before Start so that a listener already sees it in the start call.
            ui->GetStatusText()->SetText(L"Counting rows");
            const CVQProgressIndPtr progress = ui->GetProgressInd();
            progress->Start(0, m_rows);
            for (LONG i = 0; i < m_rows; ++i)
                progress->Advance(1);
        }
        return S_OK;
    }
    HRESULT GetRepairStepCount(const std::shared_ptr<CVQCatalog>&, DWORD& count) override
    {
        // The announced count equals the Advance calls when rows are counted. Without rows the ten
        // steps are announced but not reported, so the command has to cope with a module that
        // stays silent.
        count = m_rows > 0 ? static_cast<DWORD>(m_rows) : 10;
        return S_OK;
    }

private:
    // Not owned: the test's vector must outlive the module that writes to it.
    std::vector<std::string>* m_calls;
    bool m_fail;
    LONG m_rows;
};

class CRepairFactoryDouble : public CCMFactoryI {
public:
    CRepairFactoryDouble(GUID guid, std::vector<std::string>* calls, bool fail, LONG rows = 0)
        : m_guid(guid), m_calls(calls), m_fail(fail), m_rows(rows)
    {
    }
    HRESULT CreateModule(const std::shared_ptr<CVQDataWorkspaceI>&, const std::shared_ptr<CCatFileMgrI>&,
                         const std::shared_ptr<CVQCatalog>&, CVQCatModulePtr& module) override
    {
        module = std::make_shared<CRepairModuleDouble>(m_guid, m_calls, m_fail, m_rows);
        return S_OK;
    }

private:
    GUID m_guid;
    std::vector<std::string>* m_calls;
    bool m_fail;
    LONG m_rows;
};

// What a progress dialog's bar is told: every call with the indicator's state then.
struct SBarRecorder : CVQProgressUII {
    struct SCall {
        bool start;
        LONG lower, upper, pos;
        std::wstring text;
    };
    void OnStart(const std::shared_ptr<CVQProgressIndI>& i) override { Record(true, *i); }
    void OnPosChanged(const std::shared_ptr<CVQProgressIndI>& i) override { Record(false, *i); }
    void Record(bool start, CVQProgressIndI& i)
    {
        // Copies the values at once, because the indicator moves on after the call and a kept
        // pointer would show its last state for every entry. The range is filled in by GetRange
        // just below.
        SCall call{start, 0, 0, i.GetPos(), i.GetText()};
        i.GetRange(call.lower, call.upper);
        calls.push_back(std::move(call));
    }
    std::vector<SCall> calls;
};

const GUID kFailing = qbwin::MakeGuid(0x11111111, 0x1111, 0x1111, {1, 1, 1, 1, 1, 1, 1, 1});
const GUID kWorking = qbwin::MakeGuid(0x22222222, 0x2222, 0x2222, {2, 2, 2, 2, 2, 2, 2, 2});

} // namespace

TEST_F(ItemRepair, QuickRepairAndCommandGoOnPastAFailingModule)
{
    std::vector<std::string> calls;
    auto& registry = CCatalogRegistry::Instance();
    registry.RegisterModuleFactory(kFailing, std::make_shared<CRepairFactoryDouble>(kFailing, &calls, true));
    registry.RegisterModuleFactory(kWorking, std::make_shared<CRepairFactoryDouble>(kWorking, &calls, false));
    Damage("update tblISData set ID_Parent = NULL where ID_IS = 5");
    // The failing module is loaded before the working one, so the working one is reached just when
    // the repair goes on after a failure.
    ASSERT_EQ(f.Catalog()->LoadModule(kFailing), S_OK);
    ASSERT_EQ(f.Catalog()->LoadModule(kWorking), S_OK);

    std::vector<SRepairProblem> problems;
    EXPECT_EQ(CheckCatalogForRepair(*f.Catalog(), problems), S_FALSE); // the last module's answer
    // S_FALSE above does not mean that nothing was found; the list of problems is what tells.
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].module, GUID_CM_ISBase);
    EXPECT_EQ(RepairCatalogProblems(*f.Catalog(), 0), E_FAIL); // the failing module declined
    // The items were mended all the same: the root lists the folder, which it gets back.
    EXPECT_TRUE(Exists(5));
    CVQISPtr mended;
    ASSERT_EQ(f.Module()->GetIS(5, mended), S_OK);
    EXPECT_EQ(mended->GetParentID(), 1u);

    auto ui = std::make_shared<CVQUICntxBaseImpl>();
    auto progress = std::make_shared<CVQPrgIndObjectBaseImpl>();
    ui->SetProgressInd(progress);
    SEvents events;
    auto command = std::make_shared<CCmdRepairCatalogImpl>(f.Catalog());
    // One failed module makes the whole command answer false, yet both are in the list of calls,
    // in the order of loading.
    EXPECT_FALSE(command->Execute(ui));
    EXPECT_EQ(calls, (std::vector<std::string>{qbwin::WideToUtf8(qbwin::GuidToString(kFailing)),
                                                qbwin::WideToUtf8(qbwin::GuidToString(kWorking))}));
    f.Close();
    registry.UnregisterModuleFactory(kFailing);
    registry.UnregisterModuleFactory(kWorking);
}

TEST_F(ItemRepair, TheCommandReportsToADialogsTwoBarsInBatches)
{
    constexpr LONG kRows = 100000;
    std::vector<std::string> calls;
    auto& registry = CCatalogRegistry::Instance();
    registry.RegisterModuleFactory(kWorking, std::make_shared<CRepairFactoryDouble>(kWorking, &calls, false, kRows));
    f.Open();
    ASSERT_EQ(f.Catalog()->LoadModule(kWorking), S_OK);

    auto ui = std::make_shared<CVQUICntxBaseImpl>();
    auto contextBar = std::make_shared<SBarRecorder>();
    // A listener on the context's own indicator, there to prove that the command leaves it alone
    // once it has the two bars.
    ui->GetProgressInd()->SetListener(contextBar);
    auto step = std::make_shared<SBarRecorder>();
    auto whole = std::make_shared<SBarRecorder>();
    const CVQCommandPtr command = std::make_shared<CCmdRepairCatalogImpl>(f.Catalog());
    const auto twoBars = VQQueryInterface<CVQDoublePrgOperationI>(command, IID_CVQDoublePrgOperationI);
    ASSERT_TRUE(twoBars);
    // The listeners have to be in place before Execute, which does the whole repair and its
    // reporting within the call.
    twoBars->SetPrgListeners(step, whole);
    EXPECT_TRUE(command->Execute(ui));

    // The whole repair: from 0 to the sum of the modules' steps, never back.
    ASSERT_FALSE(whole->calls.empty());
    EXPECT_TRUE(whole->calls.front().start);
    EXPECT_EQ(whole->calls.back().pos, whole->calls.back().upper);
    // The sum is larger than the rows of the double because the items module adds steps of its
    // own.
    EXPECT_GT(whole->calls.back().upper, kRows);
    for (std::size_t i = 1; i < whole->calls.size(); ++i)
        EXPECT_GE(whole->calls[i].pos, whole->calls[i - 1].pos);
    // The counting module's step with its text, ending at its last row.
    const auto counted = std::find_if(step->calls.begin(), step->calls.end(),
                                      [&](const SBarRecorder::SCall& c) { return c.start && c.upper == kRows; });
    ASSERT_NE(counted, step->calls.end());
    EXPECT_EQ(counted->text, L"Counting rows");
    // The items module is repaired first, so the last call on the step bar belongs to the counting
    // module.
    EXPECT_EQ(step->calls.back().pos, kRows);
    EXPECT_EQ(step->calls.back().text, L"Counting rows");
    // A hundred thousand rows, told about a thousand times per bar; the context's own bar
    // is left alone.
    EXPECT_LE(whole->calls.size(), 1010u);
    // One call per row would be 100000; the upper limit of 1010 allows about one per hundred rows.
    // The lower limit keeps the bar moving instead of jumping to its end.
    EXPECT_GE(whole->calls.size(), 100u);
    EXPECT_LE(step->calls.size(), 2020u);
    EXPECT_TRUE(contextBar->calls.empty());
    f.Close();
    registry.UnregisterModuleFactory(kWorking);
}

TEST(CatalogRepairOrder, TheItemsModuleIsRepairedFirstEvenWhenLoadedLast)
{
    RegisterItemTestObjects();
    // Declared before the catalogue, so the directory is removed after the catalogue that has its
    // file there is gone.
    ScopedTempDir dir;
    std::vector<std::string> calls;
    auto& registry = CCatalogRegistry::Instance();
    RegisterCatalogObjects();
    registry.RegisterModuleFactory(kWorking, std::make_shared<CRepairFactoryDouble>(kWorking, &calls, false));
    CVQCatalogPtr catalog;
    ASSERT_EQ(CVQCatalog::CreateCatalogFile(dir.WPath("order.vqdb"), catalog), S_OK);
    ASSERT_EQ(catalog->LoadModule(kWorking), S_OK);
    ASSERT_EQ(catalog->LoadModule(GUID_CM_ISBase), S_OK);

    // Index 1 is the items module, as the double was loaded before it. Without the flag the
    // modules come in the order of loading and it is last; with it, it is moved to the front.
    auto items = VQQueryInterface<CVQCatModuleRepairI>(catalog->GetModuleByIndex(1), IID_CVQCatModuleRepairI);
    ASSERT_TRUE(items);
    EXPECT_EQ(CollectRepairModules(*catalog, false).back(), items);
    EXPECT_EQ(CollectRepairModules(*catalog, true).front(), items);
    CCmdRepairCatalogImpl command(catalog);
    EXPECT_TRUE(command.Execute(std::make_shared<CVQUICntxBaseImpl>()));
    // The real items module does not write to calls, so the single entry is the double's, asked
    // once.
    EXPECT_EQ(calls.size(), 1u);
    catalog->Close();
    registry.UnregisterModuleFactory(kWorking);
}
