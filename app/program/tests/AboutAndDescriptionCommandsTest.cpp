// The about box (202) and the description from alias (521) in the running program on the
// demo catalogue: both commands enabled by the dialogs the program installs, the about box
// shown, and the descriptions written with the options the user left in the dialog.

#include "app/program/tests/ProgramTestFixture.h"

#include "app/core/VQISRefHelpers.h"
#include "app/models/CVQAppModelCatalogImpl.h"
#include "app/models/CVQAppModelISViewImpl.h"
#include "app/models/VQAppModels.h"
#include "app/shell/common/CCmdCtrlCmn.h"
#include "app/shell/edit/CCmdCtrlEdit.h"
#include "app/shell/frame/CMainFrame.h"
#include "catalog/catalog/CVQCatalog.h"
#include "dialogs/about/CDlgAbout.h"
#include "dialogs/describe/CDlgDescriptionFromAlias.h"
#include "model/access/CVQStrProcDescFromAliasImpl.h"
#include "model/helpers/ISAttrHelpers.h"
#include "model/helpers/ISNameHelpers.h"
#include "model/helpers/ISTreeHelpers.h"
#include "platform/ui/taskdialog/CTaskDialog.h"
#include "platform/ui/widgets/WidgetIds.h"
#include "testsupport/ui/WidgetShots.h"
#include "uifw/routing/VQCommandState.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMessageBox>

#include <functional>

namespace fs = std::filesystem;

namespace {

class AboutAndDescriptionCommandsTest : public ProgramTestFixture {
protected:
    void SetUp() override
    {
        ProgramTestFixture::SetUp();
        // The closing program's save question is answered No.
        qbui::CTaskDialog::SetAutoAnswerHook([](QMessageBox& box) { qbui::ClickTaskDialogButton(box, 7); });
    }
    void TearDown() override
    {
        ProgramTestFixture::TearDown();
        qbui::CTaskDialog::SetAutoAnswerHook({});
    }
    void StartOnDemo()
    {
        SAppEnvironment env = ProgramEnv();
        env.runModal = [this](QDialog& dialog) { return onDialog ? onDialog(dialog) : 0; };
        frame = StartOnDemoCopy(std::move(env));
        ASSERT_NE(frame, nullptr);
        catalog = FindAppModel<CVQAppModelCatalogImpl>()->GetCatalog();
        ASSERT_NE(catalog, nullptr);
    }
    bool Enabled(UINT id) { return QueryCommandState(*frame, id).enabled; }
    void Command(UINT id) { frame->OnCmdMsg(id, CN_COMMAND, nullptr, nullptr); }

    QBUI::CMainFrame* frame = nullptr;
    std::shared_ptr<CVQCatalog> catalog;
    std::function<int(QDialog&)> onDialog;
};

TEST_F(AboutAndDescriptionCommandsTest, TheAboutBoxShowsFromItsCommand)
{
    StartOnDemo();
    EXPECT_TRUE(Enabled(QBUI::CCmdCtrlCmn::kCmdAbout));
    int shown = 0;
    onDialog = [&](QDialog& dialog) {
        ++shown;
        EXPECT_NE(dynamic_cast<QBUI::CDlgAbout*>(&dialog), nullptr);
        dialog.show();
        QApplication::processEvents();
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Quillbrook 2.0"));
        qbtest::SaveScreenshot(&dialog, "program-about");
        return 0;
    };
    Command(QBUI::CCmdCtrlCmn::kCmdAbout);
    EXPECT_EQ(shown, 1);
}

TEST_F(AboutAndDescriptionCommandsTest, DescriptionsFollowTheOptionsLeftInTheDialog)
{
    StartOnDemo();
    CVQISPtr root;
    ASSERT_EQ(catalog->GetISModule()->GetRootIS(CVQCatalog::kRootKindDiscs, root), S_OK);
    const CVQISColExPtr discs = GetISChildrenCol(root);
    ASSERT_FALSE(discs->IsEmpty());
    const CVQISColExPtr items = GetISChildrenCol(discs->GetAt(0));
    ASSERT_GE(items->GetCount(), 2u);
    const auto view = FindAppModel<CVQAppModelISViewImpl>();
    view->SetSelection({}, {}, 0);
    EXPECT_FALSE(Enabled(QBUI::CCmdCtrlEdit::kCmdDescFromAlias)) << "nothing selected";

    SISKeyArray keys;
    for (std::size_t i = 0; i < 2; ++i) {
        SISKey key;
        ASSERT_EQ(GetISRef(*items->GetAt(i), key), 1);
        keys.push_back(key);
    }
    view->SetSelection(keys.front(), keys, 0);
    ASSERT_TRUE(Enabled(QBUI::CCmdCtrlEdit::kCmdDescFromAlias));

    // Cancelled: nothing written.
    const std::wstring before = GetISStringAttr(items->GetAt(0), L"SDADesc");
    onDialog = [](QDialog&) { return static_cast<int>(QDialog::Rejected); };
    Command(QBUI::CCmdCtrlEdit::kCmdDescFromAlias);
    EXPECT_EQ(GetISStringAttr(items->GetAt(0), L"SDADesc"), before);

    // Capitalising switched off: every selected item gets its alias without the extension,
    // separators as blanks.
    std::wstring sample;
    onDialog = [&](QDialog& dialog) {
        auto* describe = dynamic_cast<QBUI::CDlgDescriptionFromAlias*>(&dialog);
        EXPECT_NE(describe, nullptr);
        if (!describe)
            return 0;
        dialog.show();
        QApplication::processEvents();
        auto* capitalise = qobject_cast<QCheckBox*>(
            qbui::FindWidgetById(&dialog, static_cast<int>(QBUI::CDlgDescriptionFromAlias::kCapitaliseCheck)));
        EXPECT_NE(capitalise, nullptr);
        if (capitalise)
            capitalise->click();
        if (auto* edit = qobject_cast<QLineEdit*>(
                qbui::FindWidgetById(&dialog, static_cast<int>(QBUI::CDlgDescriptionFromAlias::kSampleEdit))))
            sample = edit->text().toStdWString();
        qbtest::SaveScreenshot(&dialog, "program-description-from-alias");
        dialog.accept();
        return dialog.result();
    };
    Command(QBUI::CCmdCtrlEdit::kCmdDescFromAlias);
    EXPECT_EQ(sample, GetISDisplayName(items->GetAt(0))) << "the sample is the first item's alias";
    for (std::size_t i = 0; i < 2; ++i) {
        CVQStrProcDescFromAliasImpl expected;
        expected.SetCapitaliseWords(false);
        std::wstring text = GetISDisplayName(items->GetAt(i));
        ASSERT_EQ(expected.Process(text), S_OK);
        EXPECT_EQ(GetISStringAttr(items->GetAt(i), L"SDADesc"), text) << i;
    }
}

} // namespace
