// The exclusions combo of the update dialogs: its six rows, the selection string it gives
// and reads (the setting "UpdateCleanerExclusions"), and the lists the update command gets.

#include "dialogs/scan/update/CPropDescCheckCombo.h"

#include "catalog/module/CatalogGuids.h"
#include "core/resources/VQResources.h"
#include "model/attrinfo/AttrInfoRegistration.h"
#include "testsupport/ui/WidgetShots.h"

#include <gtest/gtest.h>

namespace {

using QBUI::CPropDescCheckCombo;

// Checks the combo as a two-way translation between six check marks and one comma-separated
// string. Rows 0 to 2 stand for attributes, written as attr: and a name, and rows 3 to 5 for
// modules, written as cleaner: and a GUID in braces. Fill has to come first, since marks can be
// set only on rows that exist. The checked rows are also given as two separate lists, one for each
// kind.
class PropDescCheckCombo : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        SetRCDllFolder(QB_DATA_DIR L"/rcdll");
        RegisterISAttributes();
    }
    static void TearDownTestSuite() { SetRCDllFolder(L""); }

    // Runs before each test, on a new combo, so every test begins with six unmarked rows.
    void SetUp() override { combo.Fill(); }

    std::vector<bool> Marks() const
    {
        std::vector<bool> marks;
        for (int i = 0; i < combo.count(); ++i)
            marks.push_back(combo.GetCheck(i));
        return marks;
    }

    CPropDescCheckCombo combo;
};

TEST_F(PropDescCheckCombo, FillsTheAttributesThenTheModules)
{
    ASSERT_EQ(combo.count(), 6);
    std::wstring alias;
    // The expected captions are loaded from the resources and not spelled out, so they follow the
    // loaded texts.
    ASSERT_TRUE(LoadResString(311, alias));
    EXPECT_EQ(combo.itemText(0).toStdWString(), alias);
    EXPECT_EQ(combo.itemText(3).toStdWString(), LoadResStringOrThrow(11081));
    EXPECT_EQ(Marks(), std::vector<bool>(6, false));
    EXPECT_EQ(combo.GetSelectionString(), L"");
    combo.SetCheck(0, true);
    combo.SetCheck(3, true);
    // The parts follow row order. Row 0 gives the attribute and row 3 the module, and each also
    // appears in just one of the two lists below.
    EXPECT_EQ(combo.GetSelectionString(), L"attr:SDAAls,cleaner:{B2B7AFFE-862D-497D-A40A-C3AF6F445AA4}");
    EXPECT_EQ(combo.GetCheckedAttributes(), std::vector<std::wstring>{L"SDAAls"});
    EXPECT_EQ(combo.GetCheckedModules(), std::vector<GUID>{GUID_CM_ISNotes});
    combo.resize(320, combo.sizeHint().height());
    qbtest::SaveScreenshot(&combo, "update_exclusions_combo");
}

TEST_F(PropDescCheckCombo, ReadsTheSelectionString)
{
    struct Case {
        const char* name;
        std::wstring before; // marked first
        std::wstring selection;
        std::vector<bool> marks;
    };
    const std::vector<bool> none(6, false);
    // Upper or lower case is ignored in the word before the colon but matters after it, both for
    // attribute names and for the GUID's letters. Unknown parts are skipped without spoiling the
    // known ones beside them.
    const Case cases[] = {
        {"the kind word ignores case", L"", L"ATTR:SDADesc", {false, true, false, false, false, false}},
        {"the name does not", L"", L"attr:sdadesc", none},
        {"a lower-case GUID names nothing", L"", L"cleaner:{fdfc2e11-3d8e-4357-b13e-8414e60f7315}", none},
        {"a blank after the comma", L"", L"attr:SDAAls, attr:SDACtg", {true, false, true, false, false, false}},
        {"every module", L"",
         L"cleaner:{B2B7AFFE-862D-497D-A40A-C3AF6F445AA4},cleaner:{FDFC2E11-3D8E-4357-B13E-8414E60F7315},"
         L"cleaner:{FED0E3FE-F555-4CFA-85DB-1E7444F902E4}",
         {false, false, false, true, true, true}},
        {"an empty string keeps the marks", L"attr:SDACtg", L"", {false, false, true, false, false, false}},
        {"a new string replaces them", L"attr:SDACtg", L"attr:SDAAls,unknown:x", {true, false, false, false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The combo is shared by all cases and an empty string leaves marks as they are, so
        // without this the marks of one case would leak into the next.
        combo.SetCheckAll(false);
        // For most cases this is empty and changes nothing; the last two use it to set a mark that
        // the tested string must keep or replace.
        combo.SetSelectionString(c.before);
        combo.SetSelectionString(c.selection);
        EXPECT_EQ(Marks(), c.marks);
        // What the combo gives back reads the same marks again.
        CPropDescCheckCombo again;
        again.Fill();
        // A second combo with no marks reads the produced string, so nothing left over in the
        // first one can hide a part that was written wrongly.
        again.SetSelectionString(combo.GetSelectionString());
        if (!combo.GetSelectionString().empty()) {
            EXPECT_EQ(again.GetSelectionString(), combo.GetSelectionString());
        }
    }
}

} // namespace
