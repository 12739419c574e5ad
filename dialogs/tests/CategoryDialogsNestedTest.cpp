// The nested-items option of the assignment dialog: asked first, the selection worked out
// again on a worker under the wait dialog and shown by the dialog, the option kept, and the
// assignment reaching the items below.

#include "dialogs/categories/CVQDlgISCtgAssign.h"

#include "core/resources/VQResources.h"
#include "platform/ui/taskdialog/CTaskDialog.h"
#include "services/settings/CVQAppSettings.h"
#include "testsupport/catalog/ItemCatalogFixture.h"
#include "testsupport/catalog/ItemCategories.h"
#include "uifw/widgets/dialogs/VQDialogIds.h"
#include "dialogs/categories/CVQISCategoriesCtrl.h"

#include <QApplication>
#include <QCheckBox>
#include <QMessageBox>

#include <gtest/gtest.h>

namespace {

class NestedCategories : public ::testing::Test, public ItemCatalogFixture {
protected:
    void SetUp() override
    {
        SetRCDllFolder(QB_DATA_DIR L"/rcdll");
        LoadResourceModules();
        // The button is picked by the value of answer at the moment the box opens, so a test can
        // change it between dialogs without setting the hook again.
        QBUI::CTaskDialog::SetAutoAnswerHook([this](QMessageBox& box) {
            asked.push_back(box.text().toStdWString());
            QBUI::ClickTaskDialogButton(box, answer);
        });
        Create();
        module = Catalog()->GetCategoriesModule();
        a = module->AddCategory(L"Archive", module->GetRoot());
        b = module->AddCategory(L"Backup", module->GetRoot());
        folder = MakeFolder(Root(), L"folder");
        inner = MakeChild(folder, L"inner");
        Give(folder, a);
        Give(inner, b);
        // Only the folder is chosen. The item inner is reached solely through the nested option,
        // which makes the effect of the option visible.
        items->Add(folder);
    }
    void TearDown() override
    {
        QBUI::CTaskDialog::SetAutoAnswerHook({});
        SetRCDllFolder(L"");
    }
    static void Give(const CVQISPtr& item, const CVQISCategoryPtr& category) { qbtest::GiveCategories(item, {category}); }
    static bool Has(const CVQISPtr& item, const CVQISCategoryPtr& category) { return qbtest::HasCategory(item, category); }
    static ESelectionValue Value(CVQDlgISCtgAssign& dialog, const CVQISCategoryPtr& category)
    {
        CVQISCategoriesCtrl& control = dialog.GetControl();
        return control.GetSelectionValue(control.GetManager().GetHandleByCategory(category));
    }
    static void Show(QDialog& dialog)
    {
        dialog.show();
        QApplication::processEvents();
    }

    // Shared by all dialogs of a test, so what one of them stores is what the next one starts
    // with.
    std::shared_ptr<CVQAppSettings> settings = std::make_shared<CVQAppSettings>();
    CVQCatModuleISCtgPtr module;
    CVQISCategoryPtr a, b;
    CVQISPtr folder, inner;
    std::shared_ptr<CVQISCol> items = std::make_shared<CVQISCol>();
    int answer = kIdOk;
    std::vector<std::wstring> asked;
};

TEST_F(NestedCategories, TheOptionAsksThenCountsTheItemsBelow)
{
    // The folder has Archive, the item below it Backup. After Cancel only the folder counts, so
    // Archive is on 1 of 1 and Backup on none. After OK two items count, each category is on 1 of
    // 2, and both are partial.
    struct Case {
        int answer;
        bool checked;
        ESelectionValue archive, backup;
    } const cases[] = {
        {kIdCancel, false, svSelected, svUnselected},
        {kIdOk, true, svPartial, svPartial},
    };
    // Cancel has to come first: it leaves the stored option off, so the second dialog opens
    // unchecked and its click switches the box on. The other way round, the click would switch it
    // off.
    for (const auto& c : cases) {
        asked.clear();
        answer = c.answer;
        CVQDlgISCtgAssign dialog({Catalog(), nullptr, settings, nullptr}, items);
        Show(dialog);
        auto* box = dialog.findChild<QCheckBox*>();
        // The question, its answer and the new count must all be finished when this returns, as
        // the values are read straight afterwards.
        box->click();
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0], LoadResStringOrThrow(CVQDlgISCtgBase::kIdsAskNested));
        EXPECT_EQ(box->isChecked(), c.checked) << c.answer;
        EXPECT_EQ(Value(dialog, a), c.archive) << c.answer;
        EXPECT_EQ(Value(dialog, b), c.backup) << c.answer;
        dialog.accept();
        EXPECT_EQ(settings->m_bProcessNestedCategories, c.checked) << c.answer;
    }
}

TEST_F(NestedCategories, TheKeptOptionAssignsToTheItemsBelowToo)
{
    // Set before the dialog is made, which takes its starting state from it.
    settings->m_bProcessNestedCategories = true;
    CVQDlgISCtgAssign dialog({Catalog(), nullptr, settings, nullptr}, items);
    Show(dialog);
    EXPECT_TRUE(dialog.findChild<QCheckBox*>()->isChecked());
    EXPECT_EQ(Value(dialog, b), svPartial);
    CVQISCategoriesCtrl& control = dialog.GetControl();
    // Backup is on 1 of 2 items and so partial; one toggle makes it selected, which turns it into
    // a category to be added.
    EXPECT_EQ(control.ToggleSelectionValue(control.GetManager().GetHandleByCategory(b)), svSelected);
    dialog.accept();
    // The step is returned as something callable, and the second pair of parentheses runs it here,
    // after the dialog was accepted.
    ASSERT_EQ(dialog.GetAssignStep()(), S_OK);
    EXPECT_TRUE(Has(folder, b));
    EXPECT_TRUE(Has(inner, b));
    EXPECT_FALSE(Has(inner, a)) << "a partly selected category is not spread";

    // Clearing the option (no question) counts the chosen items alone again, on a worker.
    CVQDlgISCtgAssign again({Catalog(), nullptr, settings, nullptr}, items);
    Show(again);
    asked.clear();
    again.findChild<QCheckBox*>()->click();
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(Value(again, a), svSelected);
    // Selected because the assignment above gave Backup to the folder, which is now the only item
    // counted.
    EXPECT_EQ(Value(again, b), svSelected);
}

} // namespace
