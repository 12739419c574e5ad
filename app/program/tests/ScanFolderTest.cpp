// Scanning in the whole program: the scan command (161) opens the scan dialog over the open
// catalogue; the dialog, answered as a user would, scans a temporary folder behind the
// progress window, and the new entry is in the catalogue and becomes the current item; a
// scan that a scan service fails shows the service's words over the progress window.

#include "app/program/tests/ProgramTestFixture.h"

#include "app/commands/VQItemCommandTables.h"
#include "app/models/CVQAppModelCatalogImpl.h"
#include "app/models/CVQAppModelISViewImpl.h"
#include "app/models/VQAppModels.h"
#include "app/shell/frame/CMainFrame.h"
#include "app/shell/engine/CVQUIEngine.h"
#include "app/shell/viewcmds/VQAppViewHelpers.h"
#include "app/shell/views/VQAppViewFactories.h"
#include "catalog/catalog/CVQCatalog.h"
#include "dialogs/scan/progress/CVQDlgScanProgress.h"
#include "dialogs/scan/scan/CVQDlgScan.h"
#include "core/errors/VQError.h"
#include "model/coreobjects/CoreObjectPools.h"
#include "model/coreobjects/CVQCoreObjectsPoolScanSvcImpl.h"
#include "model/helpers/ISNameHelpers.h"
#include "model/item/ISParentChain.h"
#include "platform/ui/taskdialog/CTaskDialog.h"
#include "platform/ui/taskdialog/TaskDialogIds.h"
#include "platform/ui/widgets/WidgetIds.h"
#include "testsupport/model/CScanSvcTestDouble.h"
#include "testsupport/ui/WidgetShots.h"
#include "uifw/routing/VQCommandState.h"
#include "uifw/views/CAppViewManager.h"
#include "views/list/helpers/VQListViewHelpers.h"
#include "views/list/lists/CAppViewCatListImpl.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QRadioButton>
#include <QTreeView>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

// Runs the scan command with real dialogs. Each test gives the environment a runModal that
// recognises the scan dialog and the progress window by class, fills in the first and lets the
// second run its own loop. One call of the command thus passes through both, and the outcome is
// read from the models afterwards.
class ScanFolderTest : public ProgramTestFixture {
protected:
    void SetUp() override
    {
        ProgramTestFixture::SetUp();
        // A box is recorded and answered No (the closing program's question whether to save
        // the scanned catalogue among them).
        QBUI::CTaskDialog::SetAutoAnswerHook([this](QMessageBox& box) {
            // Both texts of the box are kept, joined by a space, so a search finds words in either
            // of them.
            boxes.push_back(box.text().toStdWString() + L" " + box.informativeText().toStdWString());
            QBUI::ClickTaskDialogButton(box, kAnswerNo);
        });
    }
    void TearDown() override
    {
        // The program is stopped while a hook is still set, because closing may raise the save
        // question; only then is the hook removed.
        ProgramTestFixture::TearDown();
        QBUI::CTaskDialog::SetAutoAnswerHook({});
    }

    // The Windows id of the No button (IDNO).
    static constexpr int kAnswerNo = 7;

    // The fields of the scan dialog that the tests answer.
    struct SScanFields {
        // The widgets belong to the dialog, so these pointers are good only while it lives.
        QLineEdit* path = nullptr;
        QCheckBox* eject = nullptr;
        QRadioButton* chosenFolders = nullptr; // scan "The chosen folders"
    };

    // Shows the scan dialog and enters the folder to scan; its fields, or none when the dialog
    // lacks one of them.
    static std::optional<SScanFields> ShowScanDialog(QBUI::CVQDlgScan& scan, const std::filesystem::path& source)
    {
        // show() and not exec(): no modal loop runs, and the test works on the dialog directly,
        // then closes it and returns its result as runModal.
        scan.show();
        qbtest::PumpEvents();
        SScanFields fields;
        fields.path = qobject_cast<QLineEdit*>(QBUI::FindWidgetById(&scan, QBUI::CVQDlgScan::kIdScanPath));
        fields.eject = qobject_cast<QCheckBox*>(QBUI::FindWidgetById(&scan, QBUI::CVQDlgScan::kIdEject));
        // The ids of the radio buttons for what to scan follow one another, so the first id plus 1
        // is the second choice.
        fields.chosenFolders =
            qobject_cast<QRadioButton*>(QBUI::FindWidgetById(&scan, QBUI::CVQDlgScan::kIdRestrictFirst + 1));
        if (!fields.path || !fields.eject || !fields.chosenFolders)
            return std::nullopt;
        // setText does not emit editingFinished, so a test that needs the dialog to react as if
        // the user had left the field must emit it itself.
        fields.path->setText(QString::fromStdString(source.string()));
        return fields;
    }

    std::vector<std::wstring> boxes;
};

// Names come in the order of GetChildIDs, which the caller sorts if it compares them. A child that
// cannot be loaded is left out, so it shows up as a missing name.
std::vector<std::wstring> ChildNames(const CVQISPtr& parent)
{
    std::vector<std::wstring> names;
    const CVQCatModuleISPtr module = parent->GetModule();
    for (const ULONGLONG id : parent->GetChildIDs()) {
        CVQISPtr child;
        if (SUCCEEDED(module->GetIS(id, child)) && child)
            names.push_back(GetISDisplayName(child));
    }
    return names;
}

TEST_F(ScanFolderTest, TheScanCommandScansAFolderIntoTheCatalogue)
{
    const std::filesystem::path catalogPath = dir.Path() / "demo.vqdb";
    std::filesystem::copy_file(QB_DEMO_CATALOG, catalogPath);
    const std::filesystem::path source = dir.Path() / "source";
    std::filesystem::create_directories(source / "letters");
    // The temporary stream is closed at the end of the statement, so the file is complete before
    // the scan reads it.
    std::ofstream(source / "readme.txt") << "scanned by the program test\n";
    std::ofstream(source / "letters" / "one.txt") << "one\n";

    int scanDialogs = 0;
    // Starts at -1 to tell a progress window that never ran from one that ended with 0 or 1.
    int progressResult = -1;
    SAppEnvironment env = ProgramEnv();
    // Called for each modal dialog the program raises. Those that are not recognised get 0, as if
    // cancelled.
    env.runModal = [&](QDialog& modal) {
        if (auto* scan = qobject_cast<QBUI::CVQDlgScan*>(&modal)) {
            ++scanDialogs;
            const std::optional<SScanFields> fields = ShowScanDialog(*scan, source);
            auto* name = qobject_cast<QLineEdit*>(QBUI::FindWidgetById(scan, QBUI::CVQDlgScan::kIdEntryName));
            // Returns 0 when a field is missing, so no scan starts and progressResult stays at -1,
            // which the check below reports.
            if (!fields || !name)
                return 0;
            name->setText(QStringLiteral("Test folder"));
            fields->eject->setChecked(false);
            fields->chosenFolders->setChecked(true);
            qbtest::SaveScreenshot(scan, "program_scan_dialog");
            // accept() closes the dialog and sets its result. The command sees that result as if
            // exec() had returned it.
            scan->accept();
            return scan->result();
        }
        if (auto* progress = qobject_cast<QBUI::CVQDlgScanProgress*>(&modal)) {
            // The progress window runs for real, since the scan goes on behind it.
            progressResult = progress->exec();
            return progressResult;
        }
        return 0;
    };
    ASSERT_TRUE(Start(std::move(env), {L"/nosplash", catalogPath.wstring()}));
    QBUI::CMainFrame* frame = app->GetMainFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(QueryCommandState(*frame, VQItemCmd::kScan).enabled);

    const std::shared_ptr<CVQCatalog> catalog = FindAppModel<CVQAppModelCatalogImpl>()->GetCatalog();
    ASSERT_NE(catalog, nullptr);
    CVQISPtr root;
    ASSERT_EQ(catalog->GetISModule()->GetRootIS(CVQCatalog::kRootKindDiscs, root), S_OK);
    // Counted before the scan, so the test does not depend on how many discs the demo catalogue
    // has.
    const std::size_t before = root->GetChildIDs().size();

    // Returns after both dialogs are done, so their results can be checked at once.
    frame->OnCmdMsg(VQItemCmd::kScan, CN_COMMAND, nullptr, nullptr);
    EXPECT_EQ(scanDialogs, 1);
    EXPECT_EQ(progressResult, 1);
    EXPECT_TRUE(boxes.empty()) << qbwin::WideToUtf8(boxes.empty() ? L"" : boxes.front());

    // The new entry is the current item, under the catalogue's root, with the folder's items.
    CVQISPtr entry;
    ASSERT_EQ(FindAppModel<CVQAppModelISViewImpl>()->LoadCurrentIS(entry), S_OK);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(GetISDisplayName(entry), L"Test folder");
    // The root is fetched again, so the count comes from the catalogue after the scan.
    ASSERT_EQ(catalog->GetISModule()->GetRootIS(CVQCatalog::kRootKindDiscs, root), S_OK);
    EXPECT_EQ(root->GetChildIDs().size(), before + 1);
    // Under the entry the folder keeps its path from the volume's root.
    CVQISPtr folder = entry;
    // relative_path() drops the leading slash, and the loop goes down one level for each part. A
    // source of /tmp/x/source is followed as "tmp", "x", "source", and folder ends at the item for
    // "source".
    for (const std::filesystem::path& part : source.relative_path()) {
        ASSERT_TRUE(folder);
        CVQISPtr next;
        const CVQCatModuleISPtr module = folder->GetModule();
        for (const ULONGLONG id : folder->GetChildIDs()) {
            CVQISPtr child;
            if (SUCCEEDED(module->GetIS(id, child)) && child && GetISDisplayName(child) == part.wstring())
                next = child;
        }
        // Stops at the first level that is missing and names it together with its parent, before
        // the null item would be used.
        ASSERT_TRUE(next) << part << " missing under " << qbwin::WideToUtf8(GetISDisplayName(folder));
        folder = next;
    }
    std::vector<std::wstring> inside = ChildNames(folder);
    // Sorted, because the order of the child ids need not be the order of the names.
    std::sort(inside.begin(), inside.end());
    // Only the direct children are compared; the file inside "letters" is not part of this check.
    EXPECT_EQ(inside, (std::vector<std::wstring>{L"letters", L"readme.txt"}));

    // The catalogue list shows the new entry: its folder is the entry, its row the top folder.
    frame->resize(1024, 700);
    qbtest::PumpEvents();
    const auto list = QBUI::QueryAppViewCatListImpl(
        QBUI::FindAppViewByKind(*app->GetUIEngine()->GetViewManager(), QBUI::kAppViewCatList));
    ASSERT_NE(list, nullptr);
    CVQISPtr shownFolder;
    ASSERT_TRUE(list->GetFolder(shownFolder));
    EXPECT_EQ(shownFolder->GetID(), entry->GetID());
    std::vector<std::wstring> shown;
    for (QWidget* widget : frame->findChildren<QWidget*>()) {
        // The list is found by its control id among all the widgets of the frame.
        if (QBUI::WidgetId(widget) != static_cast<int>(QBUI::kCatListControlId))
            continue;
        for (QTreeView* tree : widget->findChildren<QTreeView*>()) {
            // Trees hidden within the control are passed over, so that only rows a user could see
            // are collected.
            if (!tree->isVisibleTo(widget))
                continue;
            // Top-level rows and the first column only. For a source under /tmp the single row
            // expected is "tmp".
            for (int row = 0; row < tree->model()->rowCount(); ++row)
                shown.push_back(tree->model()->index(row, 0).data().toString().toStdWString());
        }
    }
    EXPECT_EQ(shown, (std::vector<std::wstring>{source.relative_path().begin()->wstring()}));
    qbtest::SaveScreenshot(frame, "program_after_scan");
}

// Scanning the same folder again: the scan dialog says that the catalogue holds its medium,
// and the link "locate" closes the dialog and shows the entry in the catalogue list.
TEST_F(ScanFolderTest, AScanThatAServiceFailsShowsTheServicesWordsOverTheProgressWindow)
{
    const std::filesystem::path source = dir.Path() / "source";
    std::filesystem::create_directories(source);
    std::ofstream(source / "readme.txt") << "never catalogued\n";

    // Kept to compare with the owner of the failure box.
    QWidget* progressWindow = nullptr;
    int progressResult = -1;
    SAppEnvironment env = ProgramEnv();
    env.runModal = [&](QDialog& modal) {
        if (auto* scan = qobject_cast<QBUI::CVQDlgScan*>(&modal)) {
            const std::optional<SScanFields> fields = ShowScanDialog(*scan, source);
            if (!fields)
                return 0;
            fields->eject->setChecked(false);
            fields->chosenFolders->setChecked(true);
            scan->accept();
            return scan->result();
        }
        if (auto* progress = qobject_cast<QBUI::CVQDlgScanProgress*>(&modal)) {
            progressWindow = progress;
            progressResult = progress->exec();
            return progressResult;
        }
        return 0;
    };
    QBUI::CMainFrame* frame = StartOnDemoCopy(std::move(env));
    ASSERT_NE(frame, nullptr);
    const auto service = std::make_shared<CFailingScanSvc>(true);
    // Registered once the program runs and before the command, so the service is in the pool when
    // the scan starts.
    ASSERT_TRUE(GetScanSvcPool().Register(service));
    std::vector<QWidget*> owners;
    QString stateShown;
    QBUI::CTaskDialog::SetAutoAnswerHook([&](QMessageBox& box) {
        boxes.push_back(box.text().toStdWString() + L" " + box.informativeText().toStdWString());
        // Filled together with boxes, so owners[i] is the parent of the box whose text is
        // boxes[i].
        owners.push_back(box.parentWidget());
        // Only the first box is looked at this closely, and while it is still open, because its
        // parent is then still there to be photographed and read.
        if (owners.size() == 1 && box.parentWidget()) {
            qbtest::SaveScreenshot(box.parentWidget(), "program_scan_failed");
            // The progress window itself says it too, under the box.
            if (auto* state = qobject_cast<QLabel*>(
                    QBUI::FindWidgetById(box.parentWidget(), QBUI::CVQDlgScanProgress::kIdState)))
                stateShown = state->text();
        }
        // The failure's box has OK alone; the offer to check the catalogue is answered No.
        if (!QBUI::ClickTaskDialogButton(box, QBUI::kIdOk))
            QBUI::ClickTaskDialogButton(box, kAnswerNo);
    });

    frame->OnCmdMsg(VQItemCmd::kScan, CN_COMMAND, nullptr, nullptr);
    // Disarmed right after the command and before the checks, so an ASSERT that ends the test
    // early cannot leave it armed for later tests.
    service->armed = false; // the pool outlives the test's program
    // 0 is the failed end. A window that never ran would have left -1, and a completed scan gives
    // 1.
    EXPECT_EQ(progressResult, 0);
    // First the service's words over the progress window, then the command's offer to check
    // the catalogue over the main window.
    ASSERT_GE(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find(CFailingScanSvc::kFailure), std::wstring::npos) << qbwin::WideToUtf8(boxes[0]);
    ASSERT_NE(progressWindow, nullptr);
    // Compares addresses only; the window is not used here, as it may be gone by now.
    EXPECT_EQ(owners[0], progressWindow);
    // The label must hold exactly the service's words, while the box is only searched for them,
    // since its entry joins two texts.
    EXPECT_EQ(stateShown.toStdWString(), CFailingScanSvc::kFailure);
    // The words must be told once: later boxes may come, but none may repeat them.
    for (std::size_t i = 1; i < boxes.size(); ++i)
        EXPECT_EQ(boxes[i].find(CFailingScanSvc::kFailure), std::wstring::npos) << qbwin::WideToUtf8(boxes[i]);
}

// Sends the scan command twice for one folder. The first pass catalogues it, which makes the
// second dialog find the entry, and the link in its tip then leads there.
TEST_F(ScanFolderTest, TheScanDialogLocatesTheEntryOfACataloguedMedium)
{
    const std::filesystem::path catalogPath = dir.Path() / "demo.vqdb";
    std::filesystem::copy_file(QB_DEMO_CATALOG, catalogPath);
    const std::filesystem::path source = dir.Path() / "source";
    std::filesystem::create_directories(source);
    std::ofstream(source / "readme.txt") << "scanned twice\n";

    // Also tells the lambda which pass it is in: 1 scans, 2 follows the link.
    int scanDialogs = 0;
    ULONGLONG found = 0;
    QString tipText;
    SAppEnvironment env = ProgramEnv();
    env.runModal = [&](QDialog& modal) {
        if (auto* scan = qobject_cast<QBUI::CVQDlgScan*>(&modal)) {
            ++scanDialogs;
            const std::optional<SScanFields> fields = ShowScanDialog(*scan, source);
            QWidget* tip = QBUI::FindWidgetById(scan, QBUI::CVQDlgScan::kIdDriveTip);
            if (!fields || !tip)
                return 0;
            // Emitted by hand, since setting the text does not do it, so that the dialog takes in
            // the path before its tip and found entry are read.
            emit fields->path->editingFinished();
            if (scanDialogs == 1) {
                fields->eject->setChecked(false);
                fields->chosenFolders->setChecked(true);
                scan->accept();
                return scan->result();
            }
            // Read before the link is activated, because that closes the dialog.
            found = scan->GetFoundEntry();
            QLabel* links = nullptr;
            for (QLabel* label : tip->findChildren<QLabel*>()) {
                tipText += label->text();
                // The tip may have several labels. Their texts are all gathered for the failure
                // message, but only one with a link in its markup can be activated.
                if (label->text().contains(QStringLiteral("href")))
                    links = label;
            }
            qbtest::SaveScreenshot(scan, "program_scan_dialog_catalogued");
            if (links)
                emit links->linkActivated(QStringLiteral("#1")); // "locate"
            return scan->result();
        }
        if (auto* progress = qobject_cast<QBUI::CVQDlgScanProgress*>(&modal))
            return progress->exec();
        return 0;
    };
    ASSERT_TRUE(Start(std::move(env), {L"/nosplash", catalogPath.wstring()}));
    QBUI::CMainFrame* frame = app->GetMainFrame();
    ASSERT_NE(frame, nullptr);
    frame->resize(1024, 700);
    frame->OnCmdMsg(VQItemCmd::kScan, CN_COMMAND, nullptr, nullptr);
    CVQISPtr entry;
    // After the first scan the new entry is the current item, which gives the id that the second
    // pass must find.
    ASSERT_EQ(FindAppModel<CVQAppModelISViewImpl>()->LoadCurrentIS(entry), S_OK);
    ASSERT_NE(entry, nullptr);

    // No scan is started this time: the link closes the dialog before its fields are accepted.
    frame->OnCmdMsg(VQItemCmd::kScan, CN_COMMAND, nullptr, nullptr);
    qbtest::PumpEvents();
    EXPECT_EQ(scanDialogs, 2);
    EXPECT_EQ(found, entry->GetID()) << tipText.toStdString();
    // The entry's folder is current and the list selects the entry.
    CVQISPtr current;
    ASSERT_EQ(FindAppModel<CVQAppModelISViewImpl>()->LoadCurrentIS(current), S_OK);
    ASSERT_NE(current, nullptr);
    // Checked first, because the next line takes the parent's id.
    ASSERT_NE(GetISParent(entry), nullptr);
    // The current item has moved from the entry, where the first scan left it, to the entry's
    // parent, so the link must have been followed.
    EXPECT_EQ(current->GetID(), GetISParent(entry)->GetID());
    CVQISPtr selected;
    ASSERT_TRUE(FindAppModel<CVQAppModelISViewImpl>()->GetSelectionIS(selected));
    ASSERT_NE(selected, nullptr);
    EXPECT_EQ(selected->GetID(), entry->GetID());
}

} // namespace
