// The about box (202), the help (201, F1) and the description from alias (521) in the running
// program on the demo catalogue: the commands enabled by the dialogs the program installs,
// the about box shown, the help document in its window at the section of the dialog F1 was
// pressed in, and the descriptions written with the options the user left in the dialog.
// And the shipped help document holds an anchor for every help topic the program shows.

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
#include "uifw/widgets/dialogs/CHelpWindow.h"

#include "app/shell/application/CDlgSoftUpdateCheckResult.h"
#include "app/shell/catalog/CVQDlgCatalogRepair.h"
#include "app/shell/common/CDlgReportPreview.h"
#include "app/shell/items/CVQDlgPathAccessCopyCmdImpl.h"
#include "app/shell/items/CVQDlgPathAccessOkCancelImpl.h"
#include "dialogs/bookmarks/CVQDlgSelectISBkmFolder.h"
#include "dialogs/categories/CVQDlgISCtgBase.h"
#include "dialogs/cddb/CVQDlgAudioCDMatch.h"
#include "dialogs/copy/CVQDlgCopyProgress.h"
#include "dialogs/exchange/CVQPropPageCatExp.h"
#include "dialogs/move/CVQDlgMoveIS.h"
#include "dialogs/options/CDlgAppOptions.h"
#include "dialogs/options/CDlgAppSkins.h"
#include "dialogs/report/CVQDlgGenerateReport.h"
#include "dialogs/scan/folders/CVQDlgSelectFSFolders.h"
#include "dialogs/scan/pages/CVQPropPageCOConfigUICDDBImpl.h"
#include "dialogs/scan/pages/CVQPropPageCOConfigUIDefaultImpl.h"
#include "dialogs/scan/pages/CVQPropPageScanProfileCommon.h"
#include "dialogs/scan/pages/CVQPropPageScanProfileServices.h"
#include "dialogs/scan/profiles/CVQDlgManageScanProfiles.h"
#include "dialogs/scan/progress/CVQDlgScanProgress.h"
#include "dialogs/scan/scan/CVQDlgScan.h"
#include "dialogs/scan/update/CVQDlgUpdateFile.h"
#include "dialogs/scan/update/CVQDlgUpdateFolder.h"
#include "dialogs/scan/wizard/ProfileWizardSteps.h"
#include "dialogs/search/CVQDlgISSearchPages.h"
#include "dialogs/search/CVQDlgQuickSearchOptions.h"
#include "dialogs/weblinks/CVQDlgWLinkEdit.h"
#include "modules/inventory/CViewOperationImpl.h"
#include "modules/itemprops/CISPropsDlg.h"
#include "uifw/widgets/password/CDlgAskPassword.h"
#include "uifw/widgets/wait/CDlgLongOpWait.h"
#include "views/nav/previews/CItemPreviewDisplayImageImpl.h"
#include "views/nav/previews/CItemPreviewDisplayPlainTextImpl.h"
#include "views/nav/views/CItemNotesDlg.h"
#include "views/nav/views/CItemPreviewDlg.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTest>
#include <QTextBrowser>

#include <fstream>
#include <functional>
#include <set>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// Runs the program on a copy of the demo catalogue and puts onDialog in the place of the modal
// loop, so that a test can inspect a dialog and choose its result.
class AboutAndDescriptionCommandsTest : public ProgramTestFixture {
protected:
    void SetUp() override
    {
        ProgramTestFixture::SetUp();
        // The closing program's save question is answered No.
        QBUI::CTaskDialog::SetAutoAnswerHook([](QMessageBox& box) { QBUI::ClickTaskDialogButton(box, 7); });
    }
    void TearDown() override
    {
        // The base class goes first, while the hook can still answer a question that comes up on
        // closing. The hook is cleared afterwards so that it does not reach into other tests.
        ProgramTestFixture::TearDown();
        QBUI::CTaskDialog::SetAutoAnswerHook({});
    }
    void StartOnDemo()
    {
        SAppEnvironment env = ProgramEnv();
        // onDialog is looked up at the moment a dialog is run, so a test can set or replace it
        // after the start. Without a handler the dialog is not shown and the answer is 0, the
        // value of QDialog::Rejected.
        env.runModal = [this](QDialog& dialog) { return onDialog ? onDialog(dialog) : 0; };
        frame = StartOnDemoCopy(std::move(env));
        ASSERT_NE(frame, nullptr);
        // The catalogue is taken from the model after the start, because it is the program that
        // opens it.
        catalog = FindAppModel<CVQAppModelCatalogImpl>()->GetCatalog();
        ASSERT_NE(catalog, nullptr);
    }
    // Asks for the command's state through the frame without running the command.
    bool Enabled(UINT id) { return QueryCommandState(*frame, id).enabled; }
    // Sends the command directly to the frame. The call returns after the handler has run, so
    // handlers can capture a test's local variables by reference.
    void Command(UINT id) { frame->OnCmdMsg(id, CN_COMMAND, nullptr, nullptr); }

    QBUI::CMainFrame* frame = nullptr;
    std::shared_ptr<CVQCatalog> catalog;
    std::function<int(QDialog&)> onDialog;
};

TEST_F(AboutAndDescriptionCommandsTest, TheAboutBoxShowsFromItsCommand)
{
    StartOnDemo();
    EXPECT_TRUE(Enabled(QBUI::CCmdCtrlCmn::kCmdAbout));
    // Counts the calls, because the expectations inside the handler would pass unnoticed if no
    // dialog were run at all.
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

// The help context of every dialog (its template id), of the quick-search options (5006) and
// of the tips' help links names an anchor of the shipped document, and each link inside the
// document leads to an anchor of it.
TEST(HelpDocument, EveryHelpTopicAndLinkHasItsAnchor)
{
    // Reads the document as a file; this test needs neither the program nor a catalogue.
    std::ifstream in(QB_DATA_DIR "/help/quillbrook.html", std::ios::binary);
    ASSERT_TRUE(in) << "the help document is missing";
    std::stringstream text;
    text << in.rdbuf();
    const QString html = QString::fromStdString(text.str());
    std::set<QString> anchors;
    // The set holds a name once however often the document has it, so the counts of 1 below prove
    // that an anchor exists, not that it is unique.
    for (const auto& match : QRegularExpression(QStringLiteral("<a name=\"([^\"]+)\"")).globalMatch(html))
        anchors.insert(match.captured(1));
    // The list is kept by hand: a dialog added to the program is checked here only after its id
    // has been entered.
    const UINT topics[] = {
        QBUI::CDlgAbout::kTemplateId, QBUI::CVQDlgScanProgress::kTemplateId, CVQDlgISCtgBase::kTemplateId,
        QBUI::CVQDlgISSearchCmn::kTemplateId, QBUI::CVQDlgISSearchMusic::kTemplateId,
        QBUI::CVQDlgISSearchStart::kTemplateId, QBUI::CVQDlgPathAccessOkCancelImpl::kTemplateId,
        CVQDlgCopyProgress::kTemplateId, QBUI::CVQDlgWLinkEdit::kTemplateId,
        QBUI::CVQDlgPathAccessCopyCmdImpl::kTemplateId, QBUI::CDlgAppOptions::kTemplateId,
        CVQDlgAudioCDMatch::kTemplateId, QBUI::CVQDlgMoveIS::kTemplateId, QBUI::CItemNotesDlg::kTemplateId,
        QBUI::CVQDlgGenerateReport::kTemplateId, QBUI::CVQDlgScan::kTemplateId,
        QBUI::CVQDlgManageScanProfiles::kTemplateId, QBUI::CVQPropPageScanProfileCommon::kTemplateId,
        QBUI::CVQPropPageScanProfileServices::kTemplateId, QBUI::CVQPropPageCOConfigUIDefaultImpl::kTemplateId,
        QBUI::CVQPropPageCOConfigUICDDBImpl::kTemplateId, QBUI::CVQPropPageCatExpSelKind::kTemplateId,
        QBUI::CVQPropPageCatExpScanProfiles::kTemplateId, QBUI::CVQPropPageCatExpData::kTemplateId,
        QBUI::CItemPreviewDisplayImageImpl::kTemplateId, QBUI::CItemPreviewDisplayPlainTextImpl::kTemplateId,
        QBUI::CVQDlgCatalogRepair::kTemplateId, QBUI::CDlgDescriptionFromAlias::kTemplateId,
        QBUI::CItemPreviewDlg::kTemplateId, QBUI::CISPropsDlg::kTemplateId, QBUI::CVQDlgSelectISBkmFolder::kTemplateId,
        CVQDlgQuickSearchOptions::kTemplateId, CVQDlgQuickSearchOptions::kHelpTopic,
        QBUI::CVQDlgUpdateFolder::kTemplateId, QBUI::CVQDlgUpdateFile::kTemplateId,
        QBUI::CVQDlgSelectFSFolders::kTemplateId, QBUI::Inventory::CViewOperationImpl::kTemplateId,
        QBUI::CDlgAppSkins::kTemplateId, CDlgLongOpWait::kTemplateId, CDlgSoftUpdateCheckResult::kTemplateId,
        CDlgAskPassword::kTemplateId, QBUI::CDlgReportPreview::kTemplateId, QBUI::ProfWiz::kPageItemKinds,
        QBUI::ProfWiz::kPageFormats, QBUI::ProfWiz::kPageServices, QBUI::ProfWiz::kPageFullText,
        QBUI::ProfWiz::kPageReview,
    };
    // Anchors are named by the decimal number, so topic 5006 needs an anchor named "5006".
    for (UINT topic : topics)
        EXPECT_EQ(anchors.count(QString::number(topic)), 1u) << "help topic " << topic;
    // The tips' help links are topic numbers too.
    std::ifstream tips(QB_DATA_DIR "/rcdll/tips.txt", std::ios::binary);
    std::stringstream tipText;
    tipText << tips.rdbuf();
    const QString tipsText = QString::fromStdString(tipText.str());
    // Only tags made up of digits match the pattern; tags of another form are passed over.
    for (const auto& match : QRegularExpression(QStringLiteral("Tag=\"(\\d+)\"")).globalMatch(tipsText))
        EXPECT_EQ(anchors.count(match.captured(1)), 1u) << "tip topic " << match.captured(1).toStdString();
    // The pattern takes links that start with "#", so links that leave the document are not
    // checked.
    for (const auto& match : QRegularExpression(QStringLiteral("href=\"#([^\"]+)\"")).globalMatch(html))
        EXPECT_EQ(anchors.count(match.captured(1)), 1u) << "link to #" << match.captured(1).toStdString();
}

// Help Contents (201, F1 in the main window) opens the document at its start; F1 in a dialog
// opens it at that dialog's section, in a window that belongs to the dialog (a window beside
// a modal dialog would take no input).
TEST_F(AboutAndDescriptionCommandsTest, HelpOpensAtTheSectionOfWhereF1WasPressed)
{
    StartOnDemo();
    ASSERT_TRUE(Enabled(QBUI::CCmdCtrlCmn::kCmdHelpContents));
    frame->show();
    frame->activateWindow();
    // The key press is meant for the active window, so the test waits until the frame has become
    // active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
    QTest::keyClick(frame, Qt::Key_F1);
    // Gives the events that follow from the key press time to be handled before the help window is
    // looked for.
    qbtest::PumpEvents(20);
    CHelpWindow* help = CHelpWindow::Current();
    ASSERT_NE(help, nullptr) << "F1 showed no help";
    EXPECT_TRUE(help->isVisible());
    EXPECT_EQ(help->windowTitle(), QStringLiteral("Quillbrook Help"));
    EXPECT_TRUE(help->Browser()->source().fileName() == QStringLiteral("quillbrook.html"));
    // A source without a fragment means that the document opened at its start and not at a
    // section.
    EXPECT_FALSE(help->Browser()->source().hasFragment());
    EXPECT_TRUE(help->HasAnchor(QStringLiteral("contents")));
    qbtest::SaveScreenshot(help, "program-help-contents");
    // Closed before the second part, in which F1 has to bring up help for the dialog.
    help->close();
    qbtest::PumpEvents(20);

    // F1 in the bookmark-folder picker: its section, in a window owned by the picker.
    const UINT topic = QBUI::CVQDlgSelectISBkmFolder::kTemplateId;
    // These start with values that fail the expectations below, so a handler that never runs or
    // finds no help window is noticed.
    QString fragment;
    bool anchored = false;
    bool owned = false;
    int scrolled = -1;
    onDialog = [&](QDialog& dialog) {
        // Modal, as the program runs it.
        dialog.setWindowModality(Qt::ApplicationModal);
        dialog.show();
        QApplication::processEvents();
        QTest::keyClick(&dialog, Qt::Key_F1);
        qbtest::PumpEvents(20);
        // What the test needs is copied out here, because a window owned by the dialog is
        // destroyed together with it.
        if (CHelpWindow* shown = CHelpWindow::Current()) {
            fragment = shown->Browser()->source().fragment();
            anchored = shown->HasAnchor(QString::number(topic));
            // The parent has to be the picker itself and not the main frame, which is blocked
            // while the picker is modal.
            owned = shown->parentWidget() == &dialog;
            scrolled = shown->Browser()->verticalScrollBar()->value();
            qbtest::SaveScreenshot(shown, "program-help-bookmark-section");
        }
        // The picker ends as cancelled, since the test is about its help and not about its choice.
        return static_cast<int>(QDialog::Rejected);
    };
    CVQISPtr root;
    ASSERT_EQ(catalog->GetISModule()->GetRootIS(CVQCatalog::kRootKindDiscs, root), S_OK);
    // The first disc of the demo catalogue serves as the selected item.
    const CVQISColExPtr discs = GetISChildrenCol(root);
    ASSERT_FALSE(discs->IsEmpty());
    SISKey key;
    ASSERT_EQ(GetISRef(*discs->GetAt(0), key), 1);
    // The disc is both the current item and the whole selection when the command is sent.
    FindAppModel<CVQAppModelISViewImpl>()->SetSelection(key, SISKeyArray{key}, 0);
    Command(218);
    EXPECT_EQ(fragment, QString::number(topic));
    EXPECT_TRUE(anchored);
    EXPECT_TRUE(owned);
    // The right fragment alone does not show that the browser went there; a position above 0 does.
    EXPECT_GT(scrolled, 0) << "the section lies below the start of the document";
}

TEST_F(AboutAndDescriptionCommandsTest, DescriptionsFollowTheOptionsLeftInTheDialog)
{
    StartOnDemo();
    CVQISPtr root;
    ASSERT_EQ(catalog->GetISModule()->GetRootIS(CVQCatalog::kRootKindDiscs, root), S_OK);
    const CVQISColExPtr discs = GetISChildrenCol(root);
    ASSERT_FALSE(discs->IsEmpty());
    // Works on the items directly below the first disc. Two are needed, to show that the command
    // treats the whole selection and not just the current item.
    const CVQISColExPtr items = GetISChildrenCol(discs->GetAt(0));
    ASSERT_GE(items->GetCount(), 2u);
    const auto view = FindAppModel<CVQAppModelISViewImpl>();
    // An empty selection comes first, so that the enabled state checked further down is seen to
    // follow from selecting items.
    view->SetSelection({}, {}, 0);
    EXPECT_FALSE(Enabled(QBUI::CCmdCtrlEdit::kCmdDescFromAlias)) << "nothing selected";

    SISKeyArray keys;
    for (std::size_t i = 0; i < 2; ++i) {
        SISKey key;
        ASSERT_EQ(GetISRef(*items->GetAt(i), key), 1);
        keys.push_back(key);
    }
    // The first key is the current item, and both keys make up the selection.
    view->SetSelection(keys.front(), keys, 0);
    ASSERT_TRUE(Enabled(QBUI::CCmdCtrlEdit::kCmdDescFromAlias));

    // Cancelled: nothing written.
    const std::wstring before = GetISStringAttr(items->GetAt(0), L"SDADesc");
    onDialog = [](QDialog&) { return static_cast<int>(QDialog::Rejected); };
    Command(QBUI::CCmdCtrlEdit::kCmdDescFromAlias);
    // Compared with the earlier text and not with an empty one, so the check also holds for an
    // item that already has a description.
    EXPECT_EQ(GetISStringAttr(items->GetAt(0), L"SDADesc"), before);

    // Capitalising switched off: every selected item gets its alias without the extension,
    // separators as blanks.
    std::wstring sample;
    onDialog = [&](QDialog& dialog) {
        // EXPECT with a return of its own is used because the ASSERT macros return no value and
        // cannot stand in a function that returns an int.
        auto* describe = dynamic_cast<QBUI::CDlgDescriptionFromAlias*>(&dialog);
        EXPECT_NE(describe, nullptr);
        if (!describe)
            return 0;
        dialog.show();
        QApplication::processEvents();
        auto* capitalise = qobject_cast<QCheckBox*>(
            QBUI::FindWidgetById(&dialog, static_cast<int>(QBUI::CDlgDescriptionFromAlias::kCapitaliseCheck)));
        EXPECT_NE(capitalise, nullptr);
        // A click toggles the box, so this switches capitalising off only because the dialog opens
        // with it ticked.
        if (capitalise)
            capitalise->click();
        // The sample text is copied while the dialog is open and compared after the command has
        // ended.
        if (auto* edit = qobject_cast<QLineEdit*>(
                QBUI::FindWidgetById(&dialog, static_cast<int>(QBUI::CDlgDescriptionFromAlias::kSampleEdit))))
            sample = edit->text().toStdWString();
        qbtest::SaveScreenshot(&dialog, "program-description-from-alias");
        // Accepting sets the dialog's result, which is handed back as the modal loop would do.
        dialog.accept();
        return dialog.result();
    };
    Command(QBUI::CCmdCtrlEdit::kCmdDescFromAlias);
    EXPECT_EQ(sample, GetISDisplayName(items->GetAt(0))) << "the sample is the first item's alias";
    for (std::size_t i = 0; i < 2; ++i) {
        // The expected text comes from the same string processor, set to the same option. The loop
        // therefore proves that the choice in the dialog reaches both items and is stored, not
        // that the processor's own rules are right.
        CVQStrProcDescFromAliasImpl expected;
        expected.SetCapitaliseWords(false);
        // Process changes the text in place, so it starts out as the item's name and ends as the
        // expected description.
        std::wstring text = GetISDisplayName(items->GetAt(i));
        ASSERT_EQ(expected.Process(text), S_OK);
        EXPECT_EQ(GetISStringAttr(items->GetAt(i), L"SDADesc"), text) << i;
    }
}

} // namespace
