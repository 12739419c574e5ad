// The profile picker over each kind of list: sorted rows after the "none" row, the selection
// kept across refills, the selected profile and the ticked ones.

#include "dialogs/scan/profiles/CScanProfilePickerBinder.h"
#include "dialogs/scan/profiles/ScanProfileLists.h"

#include "core/errors/VQError.h"
#include "core/storage/CVQStorageFSImpl.h"
#include "testsupport/ScopedTempDir.h"
#include "testsupport/scan/ProfileTestObjects.h"

#include <QComboBox>
#include <QListWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace {

using namespace QBUI;

// Runs the same picker tests over a combo box, a plain list and a list with check boxes. The test
// parameter decides in SetUp which adapter is built over which widget, and the binder is then
// bound to that adapter. Tests change the catalogue, call Refill, and read the rows from the
// widget and the selection from the binder. Descriptions arrive through a callback that writes
// into shown.
enum class EPickerList { Combo, List, CheckList };

class ScanProfilePicker : public proftest::ProfileTest, public ::testing::WithParamInterface<EPickerList> {
protected:
    void SetUp() override
    {
        std::filesystem::create_directories(dir.Path() / "profiles");
        // The catalogue is loaded from a new, empty folder, so the rows come from the profiles a
        // test adds and, if it is on, the "none" row.
        ASSERT_EQ(profiles->Load(std::make_shared<CVQStorageFSImpl>(dir.WPath("profiles"))), S_OK);
        switch (GetParam()) {
        case EPickerList::Combo:
            list = std::make_unique<CComboScanProfileList>(&combo);
            break;
        case EPickerList::List:
            list = std::make_unique<CListScanProfileList>(&listWidget);
            break;
        case EPickerList::CheckList:
            list = std::make_unique<CListScanProfileList>(&listWidget, true);
            break;
        }
        picker.Bind(list.get(), [this](const std::wstring& text) { shown = text; });
    }

    std::shared_ptr<VQScan::CProfile> Add(const std::wstring& name)
    {
        auto profile = std::make_shared<VQScan::CProfile>();
        profile->SetName(name);
        // Built from the name, so the text that reaches shown tells which row it came from.
        profile->SetDescription(L"about " + name);
        profile->SetGUID(qbwin::CreateGuid());
        EXPECT_EQ(profiles->AddNewProfile(profile), S_OK);
        return profile;
    }

    // Reads the widget itself and not the adapter, so a mistake in the adapter cannot hide behind
    // its own answer.
    std::vector<std::wstring> Rows() const
    {
        std::vector<std::wstring> rows;
        if (GetParam() == EPickerList::Combo) {
            for (int i = 0; i < combo.count(); ++i)
                rows.push_back(combo.itemText(i).toStdWString());
        } else {
            for (int i = 0; i < listWidget.count(); ++i)
                rows.push_back(listWidget.item(i)->text().toStdWString());
        }
        return rows;
    }

    // Gives "(no rows)" when the picker answers false. An exception passes through, so the test
    // that leaves no row selected calls GetSelectedProfile directly.
    std::wstring Selected() const
    {
        std::shared_ptr<VQScan::CProfile> profile;
        return picker.GetSelectedProfile(profile) ? profile->GetName() : L"(no rows)";
    }

    ScopedTempDir dir;
    std::shared_ptr<VQScan::CProfilesManager> profiles = std::make_shared<VQScan::CProfilesManager>();
    // Both widgets exist in each run but only one is bound. The adapter holds a bare pointer to
    // it, so the widgets are declared before list and are destroyed after it.
    QComboBox combo;
    QListWidget listWidget;
    std::unique_ptr<CScanProfileListI> list;
    CScanProfilePickerBinder picker;
    // The start value tells a callback that never came from one that came with an empty text.
    std::wstring shown = L"(never)";
};

TEST_P(ScanProfilePicker, RowsAreSortedWithoutCaseAfterTheNoneRow)
{
    for (const wchar_t* name : {L"beta", L"Alpha", L"gamma"})
        Add(name);
    picker.Refill(profiles);
    EXPECT_EQ(Rows(), (std::vector<std::wstring>{L"Default profile", L"Alpha", L"beta", L"gamma"}));
    EXPECT_TRUE(picker.IsNoneSelected());
    EXPECT_EQ(Selected(), L"Default profile");
    EXPECT_EQ(shown, L"Every scan service on except checksums, with their standard options");

    // The "none" row takes index 0, so index 2 is beta.
    list->SetCurSel(2);
    picker.UpdateDescription();
    EXPECT_EQ(shown, L"about beta");
    EXPECT_FALSE(picker.IsNoneSelected());
    EXPECT_EQ(Selected(), L"beta");

    // Without its leading row the list moves up by one while index 2 is kept, so the selection
    // passes from beta to gamma.
    picker.SetNoneEntry(false);
    picker.Refill(profiles);
    EXPECT_EQ(Rows(), (std::vector<std::wstring>{L"Alpha", L"beta", L"gamma"}));
    EXPECT_EQ(Selected(), L"gamma"); // the row index stays
    EXPECT_FALSE(picker.IsNoneSelected());
}

// Deleting the selected last row selects the new last one; deleting the last two leaves no
// row selected, and asking for the selection then fails rather than answering a profile.
TEST_P(ScanProfilePicker, TheSelectionFollowsDeletionsOfTheLastRows)
{
    Add(L"a");
    auto b = Add(L"b");
    auto c = Add(L"c");
    picker.Refill(profiles);
    // Rows are the default one, a, b and c, so index 3 is c. With c gone three rows are left, and
    // the selection steps back to index 2, which is b.
    list->SetCurSel(3);
    ASSERT_TRUE(profiles->DeleteProfile(c->GetGUID()));
    picker.Refill(profiles);
    EXPECT_EQ(list->GetCurSel(), 2);
    EXPECT_EQ(Selected(), L"b");
    EXPECT_EQ(shown, L"about b");

    auto d = Add(L"d");
    picker.Refill(profiles);
    list->SetCurSel(3); // d
    ASSERT_TRUE(profiles->DeleteProfile(d->GetGUID()));
    // Two of four rows are gone, so the old index 3 lies two past the new last index, 1. The step
    // back covers one row, and the selection ends at -1.
    ASSERT_TRUE(profiles->DeleteProfile(b->GetGUID()));
    picker.Refill(profiles);
    EXPECT_EQ(list->GetCount(), 2);
    EXPECT_EQ(list->GetCurSel(), -1);
    std::shared_ptr<VQScan::CProfile> profile;
    EXPECT_THROW(picker.GetSelectedProfile(profile), CVQError);
    EXPECT_EQ(profile, nullptr);
}

TEST_P(ScanProfilePicker, AnEmptyListAnswersNoProfile)
{
    picker.SetNoneEntry(false);
    picker.Refill(profiles);
    EXPECT_EQ(list->GetCount(), 0);
    // The callback still comes for an empty list. Having no rows is an ordinary answer, false
    // without an exception, unlike rows of which none is selected.
    EXPECT_EQ(shown, L"");
    std::shared_ptr<VQScan::CProfile> profile;
    EXPECT_FALSE(picker.GetSelectedProfile(profile));
    EXPECT_FALSE(picker.IsNoneSelected());
    EXPECT_TRUE(picker.GetCheckedProfileIDs().empty());
}

TEST_P(ScanProfilePicker, SelectingByGuidKeepsTheSelectionForAProfileOfAnotherCatalogue)
{
    Add(L"one");
    auto two = Add(L"two");
    picker.Refill(profiles);
    picker.SelectProfile(*two);
    EXPECT_EQ(Selected(), L"two");
    EXPECT_EQ(shown, L"about two");

    VQScan::CProfile foreign;
    // Has the name of an existing row but a new GUID, so matching by name would move the selection
    // to "one".
    foreign.SetName(L"one");
    foreign.SetGUID(qbwin::CreateGuid());
    picker.SelectProfile(foreign);
    EXPECT_EQ(Selected(), L"two");
}

TEST_P(ScanProfilePicker, OnlyACheckListAnswersTheTickedProfiles)
{
    auto a = Add(L"a");
    Add(L"b");
    auto c = Add(L"c");
    picker.Refill(profiles);
    // Row 0 is the "none" row, rows 1 and 3 are a and c. In the combo run the list widget is
    // empty, item answers null and nothing is ticked; the plain list does get ticks, which the
    // picker must not report.
    for (int row : {0, 1, 3})
        if (QListWidgetItem* item = listWidget.item(row))
            item->setCheckState(Qt::Checked);
    const std::vector<GUID> ids = picker.GetCheckedProfileIDs();
    if (GetParam() == EPickerList::CheckList)
        EXPECT_EQ(ids, (std::vector<GUID>{a->GetGUID(), c->GetGUID()})); // the "none" row has none
    else
        EXPECT_TRUE(ids.empty());
}

// A further kind of list needs its value here, a case in SetUp, without which a null list would be
// bound, and a look at Rows, which reads listWidget for everything but the combo.
INSTANTIATE_TEST_SUITE_P(Lists, ScanProfilePicker,
                         ::testing::Values(EPickerList::Combo, EPickerList::List, EPickerList::CheckList));

} // namespace
