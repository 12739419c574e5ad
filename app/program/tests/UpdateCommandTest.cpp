// Command 169 in the whole program: a temporary tree catalogued through the engine's scan
// command (standing for a disc; a scan through 161 is not yet known to finish in the
// program) is selected and updated through the update-folder dialog and the scan progress
// window; the file added to the tree since is in the catalogue after.

#include "app/program/tests/ProgramTestFixture.h"

#include "app/core/VQISRefHelpers.h"
#include "app/models/CVQAppModelCatalogImpl.h"
#include "app/models/CVQAppModelISViewImpl.h"
#include "app/shell/frame/CMainFrame.h"
#include "catalog/catalog/CVQCatalog.h"
#include "dialogs/scan/update/CVQDlgUpdateFolder.h"
#include "model/helpers/ISNameHelpers.h"
#include "model/helpers/ISTreeHelpers.h"
#include "platform/ui/taskdialog/CTaskDialog.h"
#include "platform/ui/taskdialog/TaskDialogIds.h"
#include "platform/ui/widgets/WidgetIds.h"
#include "testsupport/model/CVolumeServiceTestDouble.h"
#include "testsupport/ui/WidgetShots.h"
#include "uifw/routing/VQCommandState.h"
#include "uifw/widgets/dialogs/VQDialogIds.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

constexpr UINT kCmdUpdateItems = 169;

class UpdateCommandTest : public ProgramTestFixture {
protected:
    void SetUp() override
    {
        ProgramTestFixture::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(fs::exists("demo/demo.vqdb")) << "the build makes the demo catalogue beside the program";
        fs::copy_file("demo/demo.vqdb", dir.Path() / "demo.vqdb");
        SAppEnvironment env = ProgramEnv();
        env.runModal = [this](QDialog& dialog) { return onDialog ? onDialog(dialog) : 0; };
        ASSERT_TRUE(Start(std::move(env), {L"/nosplash", dir.WPath("demo.vqdb")}));
        frame = app->GetMainFrame();
        ASSERT_NE(frame, nullptr);
        frame->resize(1100, 760);
        frame->show();
        qbtest::PumpEvents(50);
        ASSERT_TRUE(app->GetCatalogModel(catalogModel));
        ASSERT_NE(catalogModel->GetCatalog(), nullptr);
        qbui::CTaskDialog::SetAutoAnswerHook([this](QMessageBox& box) {
            boxes.push_back(box.text().toStdWString());
            qbui::ClickTaskDialogButton(box, qbui::kIdCancel);
        });
    }
    void TearDown() override
    {
        if (catalogModel && catalogModel->GetCatalog()) {
            EXPECT_EQ(catalogModel->GetCatalog()->Save(), S_OK);
        }
        ProgramTestFixture::TearDown();
        qbui::CTaskDialog::SetAutoAnswerHook({});
    }
    std::shared_ptr<CVQCatalog> Catalog() const { return catalogModel->GetCatalog(); }

    QBUI::CMainFrame* frame = nullptr;
    std::shared_ptr<CVQAppModelCatalogImpl> catalogModel;
    std::function<int(QDialog&)> onDialog;
    std::vector<std::wstring> boxes;
};

} // namespace

TEST_F(UpdateCommandTest, UpdatingAScannedEntryAddsTheNewFile)
{
    ScopedTempDir tree;
    tree.Write("docs/a.txt", "alpha");
    tree.Write("b.txt", "bravo");
    CVolumeServiceTestDouble volumes;
    volumes.SetDrive({tree.WPath(), L"TREE", 0x2468ACE0});

    // The entry, catalogued through the engine's scan command.
    const std::shared_ptr<CVQCatalog> catalog = Catalog();
    const std::uint64_t entryId = ScanThroughEngine(catalog, tree.WPath());
    ASSERT_NE(entryId, 0u);
    qbtest::PumpEvents(50);
    CVQISPtr entry;
    ASSERT_EQ(catalog->GetISModule()->GetIS(entryId, entry), S_OK) << "the scan made the entry";
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(GetISDisplayName(entry), L"TREE");
    CVQISPtr docs;
    ASSERT_TRUE(FindISChildByName(entry, L"docs", &docs) && docs);
    EXPECT_FALSE(FindISChildByName(docs, L"new.txt"));

    // The medium gained a file; the entry is selected as a list selects it.
    tree.Write("docs/new.txt", "new");
    SISKey key;
    ASSERT_EQ(GetISRef(*entry, key), 1);
    std::shared_ptr<CVQAppModelISViewImpl> isView;
    ASSERT_TRUE(app->GetISViewModel(isView));
    isView->SetSelection(key, {key}, 0);
    qbtest::PumpEvents(20);
    ASSERT_TRUE(QueryCommandState(*frame, kCmdUpdateItems).enabled) << "169 has its dialogs";

    int updateDialogs = 0;
    int progressWindows = 0;
    onDialog = [&](QDialog& dialog) {
        if (auto* update = dynamic_cast<QBUI::CVQDlgUpdateFolder*>(&dialog)) {
            ++updateDialogs;
            update->show();
            qbtest::PumpEvents(20);
            EXPECT_EQ(update->GetRestriction(), 0) << "the entry alone";
            // The tree is no mount point of the machine's drive list: its path is typed.
            auto* path = qobject_cast<QLineEdit*>(qbui::FindWidgetById(update, QBUI::CVQDlgUpdateBase::kIdScanPath));
            if (!path)
                return 0;
            path->setText(QString::fromStdWString(tree.WPath() + L"/"));
            emit path->editingFinished();
            EXPECT_TRUE(update->IsMediumMatching());
            qbtest::SaveScreenshot(update, "program_update_folder");
            if (auto* ok = qobject_cast<QAbstractButton*>(qbui::FindWidgetById(update, kIdOk)))
                ok->click();
            qbtest::PumpEvents();
            return update->result();
        }
        // The scan progress: it closes itself when the update ends (a guard against a hang).
        ++progressWindows;
        QTimer::singleShot(120000, &dialog, [&dialog] {
            ADD_FAILURE() << "the progress window did not close";
            dialog.reject();
        });
        return dialog.exec();
    };
    frame->OnCmdMsg(kCmdUpdateItems, CN_COMMAND, nullptr, nullptr);
    qbtest::PumpEvents(50);
    EXPECT_EQ(updateDialogs, 1);
    EXPECT_EQ(progressWindows, 1);
    EXPECT_TRUE(boxes.empty()) << (boxes.empty() ? "" : qbwin::WideToUtf8(boxes.front()));
    CVQISPtr added;
    EXPECT_TRUE(FindISChildByName(docs, L"new.txt", &added) && added) << "the update added the new file";
    qbtest::SaveScreenshot(frame, "program_after_update");
}
