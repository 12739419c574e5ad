// The report display's columns over the report control: the table's columns with their ids and
// the name alone editable, presets in their order, toggling and the chooser's commands.

#include "views/list/columns/CISListColumnsMenu.h"
#include "views/list/columns/CISListColumnsMgrXTPReportImpl.h"
#include "views/list/columns/ISListColumnTable.h"

#include "core/resources/VQResources.h"
#include "uifw/widgets/lists/CListColumnsMgrXTPReportImpl.h"
#include "uifw/widgets/report/CReportCtrl.h"

#include <QAbstractItemModel>
#include <QHeaderView>
#include <QMenu>

#include <gtest/gtest.h>

using namespace QBUI;

namespace {

// The fixture pairs a report control with one column manager over its header. Each test calls
// BuildColumns itself, so the fixture hands over a header that has not been filled from the column
// table yet.
class ReportColumnsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { SetRCDllFolder(QB_DATA_DIR L"/rcdll"); }
    static void TearDownTestSuite() { SetRCDllFolder(L""); }

    // (column id, width) of the shown columns from the left.
    std::vector<std::pair<int, int>> Shown() const
    {
        std::vector<std::pair<int, int>> shown;
        QHeaderView* header = report.Header();
        // Goes by visual position and maps each to its logical index, so a moved section is listed
        // where it stands on screen. Hidden sections, and sections the manager knows no id for,
        // are left out.
        for (int visual = 0; visual < header->count(); ++visual) {
            const int logical = header->logicalIndex(visual);
            int id = 0;
            if (!header->isSectionHidden(logical) && manager.GetColumnID(logical, id))
                shown.emplace_back(id, header->sectionSize(logical));
        }
        return shown;
    }

    // The order of these three members matters: manager is constructed from report.Header() and
    // set, so both must be built before it and destroyed after it.
    QBUI::CReportCtrl report;
    SISListColumnSet set;
    CISListColumnsMgrXTPReportImpl manager{report.Header(), set};
};

TEST_F(ReportColumnsTest, BuildsTheTableWithTheNameAloneEditable)
{
    manager.BuildColumns();
    QAbstractItemModel* model = report.Model();
    ASSERT_EQ(model->columnCount(), static_cast<int>(kISListColumnCount));
    EXPECT_EQ(Shown(), (std::vector<std::pair<int, int>>{{1, 100}, {2, 100}, {3, 70}, {4, 100}, {5, 100}, {6, 150}}));
    for (int column = 0; column < model->columnCount(); ++column) {
        int id = 0;
        ASSERT_TRUE(manager.GetColumnID(column, id));
        EXPECT_EQ(id, GetISListColumns()[static_cast<std::size_t>(column)].id);
        EXPECT_EQ(model->headerData(column, Qt::Horizontal, RKUIMFC::kColumnEditableRole).toBool(), id == 1) << id;
    }
    EXPECT_EQ(model->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Name"));

    struct SCase {
        int id;
        bool found;
        int index;
    };
    // Hidden columns are found too; ids the table lacks are not.
    for (const SCase& c : {SCase{1, true, 0}, SCase{10, true, 12}, SCase{7, true, 21}, SCase{13, false, -1}, SCase{99, false, -1}}) {
        // The index starts at -1 and the missing ids expect -1 afterwards, so a failed lookup must
        // not leave some other value behind. Ids are not positions: id 10 stands at index 12 and
        // id 7 at 21.
        int index = -1;
        EXPECT_EQ(manager.GetColumnIndex(c.id, index), c.found) << c.id;
        EXPECT_EQ(index, c.index) << c.id;
    }
    int id = 0;
    // Both ends of the range are refused: -1 lies before the first column, and 22 follows index
    // 21, which id 7 was just found at.
    EXPECT_FALSE(manager.GetColumnID(-1, id));
    EXPECT_FALSE(manager.GetColumnID(22, id));
}

TEST_F(ReportColumnsTest, PresetsTogglesAndTheChooser)
{
    // The preset has to be in the set before BuildColumns runs, since the shown columns are
    // compared straight after it. The fixture's own manager stays unbuilt here.
    set.defaultPreset = 3;
    CISListColumnsMgrXTPReportImpl music(report.Header(), set);
    music.BuildColumns();
    EXPECT_EQ(Shown(), (std::vector<std::pair<int, int>>{{1, 100}, {10, 150}, {8, 150}, {9, 150}}));

    // Column 8 sits between 10 and 9. Toggled off and on again it must return to that place with
    // its width of 150, not to the end.
    music.ToggleColumn(FindISListColumn(8));
    EXPECT_EQ(Shown(), (std::vector<std::pair<int, int>>{{1, 100}, {10, 150}, {9, 150}}));
    music.ToggleColumn(FindISListColumn(8));
    EXPECT_EQ(Shown(), (std::vector<std::pair<int, int>>{{1, 100}, {10, 150}, {8, 150}, {9, 150}}));

    QMenu menu;
    music.FillColumnsMenu(menu);
    // Collects the top level's column commands alone: submenus, separators and commands from
    // kPresetCommandFirst upwards are passed over. A checked entry would get a star, and none is
    // expected.
    std::vector<std::wstring> top;
    for (QAction* action : menu.actions()) {
        if (!action->menu() && !action->isSeparator() && action->data().toUInt() < kPresetCommandFirst)
            top.push_back(action->text().toStdWString() + (action->isChecked() ? L"*" : L""));
    }
    EXPECT_EQ(top, (std::vector<std::wstring>{L"Type", L"Description", L"Categories"}));

    // The runner's return value is taken as the command picked from the menu, so the first column
    // command plus 2 shows column id 2.
    SetISListColumnsMenuRunner([](QMenu&) { return kColumnCommandFirst + 2; });  // description
    music.ShowColumnsMenu({}, nullptr);
    EXPECT_TRUE(music.IsShown(2));
    // A preset replaces the shown columns instead of adding to them: column 2, shown a moment ago,
    // is gone afterwards. The runner outlives this test, so it is reset before the last check.
    SetISListColumnsMenuRunner([](QMenu&) { return kPresetCommandFirst + 2; });
    music.ShowColumnsMenu({}, nullptr);
    SetISListColumnsMenuRunner({});
    EXPECT_EQ(Shown(), (std::vector<std::pair<int, int>>{{1, 100}, {5, 100}, {7, 150}, {6, 150}}));
}

} // namespace
