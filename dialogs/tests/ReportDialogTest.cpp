// The report dialog over a real catalogue and a templates folder of the test's own: what
// OK hands over for each source, the group a template asks for, the warning and the
// cancelled end without templates, and a template taken away before OK.

#include "dialogs/report/CVQDlgGenerateReport.h"

#include "app/models/CVQAppModelISViewImpl.h"
#include "core/resources/VQResources.h"
#include "platform/ui/taskdialog/CTaskDialog.h"
#include "platform/ui/widgets/WidgetIds.h"
#include "services/groups/CVQISGroupsManager.h"
#include "testsupport/ScopedTempDir.h"
#include "testsupport/catalog/ItemCatalogFixture.h"
#include "testsupport/ui/ModalDriver.h"
#include "testsupport/ui/WidgetShots.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QMessageBox>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using QBUI::CVQDlgGenerateReport;

namespace {

// Writes small report templates and drives the report dialog with them, directly in some tests and
// through its runner in others. SetUp lays out four templates, names the item groups from the
// resources and installs a hook that records and dismisses message boxes, so tests read the boxes
// afterwards instead of waiting on them. Env bundles the view model, the groups and the templates
// folder for a dialog, and ChooseTemplate imitates a user's pick in it.
void WriteReportTemplate(const fs::path& file, const std::string& title, const std::string& group)
{
    std::ofstream out(file);
    // Title and group go into the attributes as they stand, so callers pass text that needs no XML
    // escaping.
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<report>\n  <info title=\"" << title
        << "\" description=\"\" author=\"Test\" versionMajor=\"1\" versionMinor=\"0\"/>\n";
    // An empty group leaves the variable out altogether, which gives a template that asks for no
    // group.
    if (!group.empty())
        out << "  <variable name=\"QB_PreferredItemsGroup\" value=\"" << group << "\"/>\n";
    out << "  <data name=\"MasterData1\">\n    <column caption=\"Name\" field=\"SDAAls\"/>\n  </data>\n</report>\n";
}

class ReportDialog : public ::testing::Test, public ItemCatalogFixture {
protected:
    void SetUp() override
    {
        SetRCDllFolder(QB_DATA_DIR L"/rcdll");
        LoadResourceModules();
        // Without the hook a message box would wait for a user. It captures this fixture, so
        // TearDown has to remove it before the fixture goes away.
        QBUI::CTaskDialog::SetAutoAnswerHook([this](QMessageBox& box) {
            boxes.push_back(box.text().toStdWString());
            box.reject();
        });
        Create();
        groups->FillDefault();
        for (std::size_t i = 0; i < groups->GetCount(); ++i) {
            CVQISGroupPtr group;
            groups->GetAt(i, group);
            // The group at index i takes string 5372 + i, so the third one gets 5374. Templates
            // refer to groups by these names, so the strings have to keep the order in which
            // FillDefault adds the groups.
            group->SetName(LoadResStringOrThrow(5372 + static_cast<UINT>(i)));
        }
        // Made first, because opening a file for writing does not create its folder.
        fs::create_directories(templates.Path() / "more");
        WriteReportTemplate(templates.Path() / "Plain.xml", "Plain list", "");
        WriteReportTemplate(templates.Path() / "Links.xml", "Link list", "Web links");
        // One file serves two checks: that templates in subfolders are found, and that group names
        // match in any case.
        WriteReportTemplate(templates.Path() / "more" / "Upper.xml", "Shouting", "FILES ON MEDIA");
        // Names a group that does not exist, for the case where the dialog has to keep its current
        // one.
        WriteReportTemplate(templates.Path() / "Odd.xml", "Odd one", "No such group");
        first = MakeFolder(Root(), L"First");
        second = MakeChild(first, L"second.txt");
        third = MakeChild(Root(), L"third.txt");
    }
    void TearDown() override
    {
        QBUI::CTaskDialog::SetAutoAnswerHook({});
        SetRCDllFolder(L"");
    }

    QBUI::SReportDialogEnv Env(std::wstring folder = {})
    {
        QBUI::SReportDialogEnv env;
        // Takes the model that the fixture holds at this moment, so a test that swaps in another
        // one must do it before calling Env.
        env.viewModel = viewModel;
        env.groups = groups;
        // An empty argument stands for the fixture's own templates; only the test without
        // templates passes another folder.
        env.templatesFolder = folder.empty() ? templates.WPath() : folder;
        return env;
    }
    template <typename T>
    static T* Control(QWidget& dialog, UINT id)
    {
        return qobject_cast<T*>(QBUI::FindWidgetById(&dialog, static_cast<int>(id)));
    }
    static SISKey Key(const CVQISPtr& item) { return SISKey(static_cast<LONGLONG>(item->GetID()), 0); }
    // The ASSERTs in here leave only this helper, not the calling test, which goes on with the old
    // choice after a failure.
    static void ChooseTemplate(QWidget& dialog, const QString& title)
    {
        auto* combo = Control<QComboBox>(dialog, CVQDlgGenerateReport::kTemplateCombo);
        ASSERT_NE(combo, nullptr);
        const int row = combo->findText(title);
        ASSERT_GE(row, 0) << title.toStdString();
        combo->setCurrentIndex(row);
        // Qt emits activated only for a user's choice, not for setCurrentIndex, so it is sent by
        // hand.
        emit combo->activated(row);
    }

    ScopedTempDir templates;
    std::shared_ptr<CVQAppModelISViewImpl> viewModel = std::make_shared<CVQAppModelISViewImpl>();
    std::shared_ptr<CVQISGroupsManager> groups = std::make_shared<CVQISGroupsManager>();
    std::vector<std::wstring> boxes;
    CVQISPtr first, second, third;
};

TEST_F(ReportDialog, ShowsTheSourcesTheGroupsAndTheTemplates)
{
    CVQDlgGenerateReport dialog(Env());
    dialog.SetCatalog(Catalog());
    dialog.show();
    QApplication::processEvents();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Generate Report"));
    auto* source = Control<QComboBox>(dialog, CVQDlgGenerateReport::kSourceCombo);
    ASSERT_NE(source, nullptr);
    ASSERT_EQ(source->count(), 2);
    EXPECT_EQ(source->itemText(0).toStdWString(), LoadResStringOrThrow(CVQDlgGenerateReport::kSelectionText));
    EXPECT_EQ(source->itemText(1).toStdWString(), LoadResStringOrThrow(CVQDlgGenerateReport::kCatalogText));
    EXPECT_EQ(source->currentIndex(), 0);
    auto* group = Control<QComboBox>(dialog, CVQDlgGenerateReport::kGroupCombo);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->count(), 3);
    EXPECT_EQ(group->currentText(), QStringLiteral("Audio tracks"));
    auto* templateCombo = Control<QComboBox>(dialog, CVQDlgGenerateReport::kTemplateCombo);
    ASSERT_NE(templateCombo, nullptr);
    QStringList titles;
    for (int i = 0; i < templateCombo->count(); ++i)
        titles << templateCombo->itemText(i);
    // Sorted so that the check does not depend on the order in which the files were found.
    titles.sort();
    EXPECT_EQ(titles, (QStringList{"Link list", "Odd one", "Plain list", "Shouting"}));
    EXPECT_TRUE(Control<QCheckBox>(dialog, CVQDlgGenerateReport::kIncludeBelowCheck)->isChecked());
    qbtest::SaveScreenshot(&dialog, "dialogs-generate-report");
    // The hook dismisses boxes unseen, so a warning during a normal opening would show up only
    // here.
    EXPECT_TRUE(boxes.empty()) << QString::fromStdWString(boxes.empty() ? L"" : boxes[0]).toStdString();
}

TEST_F(ReportDialog, ATemplateSelectsTheGroupItNamesWithoutCase)
{
    CVQDlgGenerateReport dialog(Env());
    dialog.SetCatalog(Catalog());
    dialog.show();
    QApplication::processEvents();
    auto* group = Control<QComboBox>(dialog, CVQDlgGenerateReport::kGroupCombo);
    ASSERT_NE(group, nullptr);
    // Each step starts where the one before left the group combo.
    const struct {
        const char* title;
        const char* group;
    } steps[] = {
        {"Link list", "Web links"},
        {"Odd one", "Web links"},        // names no group: kept
        {"Shouting", "Files on media"},  // differs only in case
        {"Plain list", "Files on media"}, // names none: kept
    };
    for (const auto& step : steps) {
        ChooseTemplate(dialog, QString::fromUtf8(step.title));
        EXPECT_EQ(group->currentText().toStdString(), step.group) << step.title;
    }
}

TEST_F(ReportDialog, OkHandsOverTheItemsOfTheSourceAndTheTemplate)
{
    // The catalogue source gives the root alone, even with an item selected. The selection source
    // gives the selected items in order, or the focused item when nothing is selected. Including
    // the items below never lengthens the list: it is only reported as a flag, so the second case
    // still expects one item.
    const struct {
        int source;
        bool includeBelow;
        SISKeyArray selection;
        SISKey focused;
        std::vector<CVQISPtr> expected;
    } cases[] = {
        {CVQDlgGenerateReport::kSourceCatalog, false, {}, {}, {Root()}},
        {CVQDlgGenerateReport::kSourceCatalog, true, {Key(second)}, Key(second), {Root()}},
        {CVQDlgGenerateReport::kSourceSelection, true, {}, Key(third), {third}},
        {CVQDlgGenerateReport::kSourceSelection, false, {Key(first), Key(third)}, Key(third), {first, third}},
    };
    for (const auto& c : cases) {
        // A fresh model for each case, or the selection of the case before would still be there.
        viewModel = std::make_shared<CVQAppModelISViewImpl>();
        // The first case has a null key and so runs with no current item at all.
        if (!c.focused.IsNull()) {
            CVQISPtr focused;
            ASSERT_EQ(Module()->GetIS(static_cast<ULONGLONG>(c.focused.id), focused), S_OK);
            viewModel->SetCurrentIS(focused, 0, 0);
        }
        if (!c.selection.empty())
            viewModel->SetSelection(c.focused, c.selection, 0);
        CVQDlgGenerateReport dialog(Env());
        dialog.SetCatalog(Catalog());
        dialog.show();
        QApplication::processEvents();
        auto* source = Control<QComboBox>(dialog, CVQDlgGenerateReport::kSourceCombo);
        // Looked up by the value stored with the entry, so the test does not rely on the row
        // order.
        source->setCurrentIndex(source->findData(c.source));
        Control<QCheckBox>(dialog, CVQDlgGenerateReport::kIncludeBelowCheck)->setChecked(c.includeBelow);
        ChooseTemplate(dialog, QStringLiteral("Link list"));
        dialog.accept();
        ASSERT_EQ(dialog.result(), QDialog::Accepted) << c.source;
        const auto items = dialog.GetReportItems();
        ASSERT_NE(items, nullptr);
        ASSERT_EQ(items->GetCount(), c.expected.size()) << c.source;
        for (std::size_t i = 0; i < c.expected.size(); ++i)
            EXPECT_EQ(items->GetAt(i)->GetID(), c.expected[i]->GetID()) << c.source << " " << i;
        EXPECT_EQ(dialog.IncludesItemsBelow(), c.includeBelow);
        SReportTemplateInfo record;
        ASSERT_TRUE(dialog.GetTemplate(record));
        // The file name comes without its folder.
        EXPECT_EQ(record[SReportTemplateInfo::kFileName], L"Links.xml");
        // Nobody touched the group combo: the group follows from the chosen template, which names
        // Web links.
        EXPECT_EQ(dialog.GetItemGroup(), kISGroupWebLinks);
        std::vector<CVQISFilterPtr> filters;
        dialog.ApplyItemGroup(filters);
        ASSERT_EQ(filters.size(), 1u);
        // This adds another item under the root in each round. The expected lists are not
        // disturbed, since they hold the root itself and not its children.
        EXPECT_TRUE(filters[0]->Accept(MakeChild(Root(), L"link", L"DrvWLnk")));
        EXPECT_FALSE(filters[0]->Accept(third));
    }
    EXPECT_TRUE(boxes.empty());
}

TEST_F(ReportDialog, NoTemplatesWarnAndCancelThroughTheCommandsInterface)
{
    ScopedTempDir empty;
    // A folder without templates and a folder that does not exist must end the same way.
    for (const std::wstring& folder : {empty.WPath(), empty.WPath("missing")}) {
        // Cleared so that the count below covers this folder's warning only.
        boxes.clear();
        QBUI::SReportDialogEnv env = Env(folder);
        env.runModal = [](QDialog& dialog) { return dialog.exec(); };
        QBUI::CVQDlgGenerateReportRunner runner(Catalog(), env);
        // Nothing here closes the dialog from outside, so the call returns only because the dialog
        // ends by itself once the warning is dismissed.
        EXPECT_NE(runner.DoModal(0), kDlgResultOK);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0], LoadResStringOrThrow(CVQDlgGenerateReport::kNoTemplatesText));
        SReportTemplateInfo record;
        EXPECT_FALSE(runner.GetReportTemplate(record));
    }
}

TEST_F(ReportDialog, ATemplateTakenAwayBeforeOkKeepsTheDialogOpen)
{
    QBUI::SReportDialogEnv env = Env();
    env.runModal = [](QDialog& dialog) { return dialog.exec(); };
    QBUI::CVQDlgGenerateReportRunner runner(Catalog(), env);
    bool stayed = false;
    // DoModal blocks until the dialog ends, so all the steps inside it run from this callback. An
    // ASSERT failing in here leaves only the callback.
    qbtest::ModalDriver driver([&](QWidget* modal) {
        auto* dialog = qobject_cast<CVQDlgGenerateReport*>(modal);
        ASSERT_NE(dialog, nullptr);
        auto* source = Control<QComboBox>(*dialog, CVQDlgGenerateReport::kSourceCombo);
        source->setCurrentIndex(source->findData(CVQDlgGenerateReport::kSourceCatalog));
        ChooseTemplate(*dialog, QStringLiteral("Shouting"));
        // Deleted after it was chosen, so the dialog still lists it and meets the loss only on OK.
        fs::remove(templates.Path() / "more" / "Upper.xml");
        dialog->accept();
        // Noted before the second accept, which does close the dialog.
        stayed = dialog->isVisible() && dialog->result() != QDialog::Accepted;
        ChooseTemplate(*dialog, QStringLiteral("Plain list"));
        dialog->accept();
    });
    ASSERT_EQ(runner.DoModal(0), kDlgResultOK);
    EXPECT_TRUE(driver.Acted());
    EXPECT_TRUE(stayed);
    ASSERT_EQ(boxes.size(), 1u);
    // rfind with position 0 matches only at the start, so the box may carry more text after the
    // resource string.
    EXPECT_EQ(boxes[0].rfind(LoadResStringOrThrow(CVQDlgGenerateReport::kPrepareFailedText), 0), 0u) << boxes[0];
    SReportTemplateInfo record;
    ASSERT_TRUE(runner.GetReportTemplate(record));
    EXPECT_EQ(record[SReportTemplateInfo::kTitle], L"Plain list");
    ASSERT_NE(runner.GetReportItems(), nullptr);
    // The source chosen before the failed OK still holds for the second one, so the root is handed
    // over.
    EXPECT_EQ(runner.GetReportItems()->GetAt(0)->GetID(), Root()->GetID());
}

} // namespace
