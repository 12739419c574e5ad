// The report (187), move (140), bookmark-folder (218, 221) and web-link (137) commands in
// the running program on the demo catalogue: enabled by the dialogs the program installs,
// each run with its real dialog answered as a user would, and what it did to the catalogue.

#include "app/program/tests/ProgramTestFixture.h"

#include "app/commands/VQItemCommandTables.h"
#include "app/core/VQISRefHelpers.h"
#include "app/models/CVQAppModelCatalogImpl.h"
#include "app/models/CVQAppModelISViewImpl.h"
#include "app/models/VQAppModels.h"
#include "app/shell/common/CCmdCtrlCmn.h"
#include "app/shell/edit/CCmdCtrlEdit.h"
#include "app/shell/frame/CMainFrame.h"
#include "catalog/bookmarks/CCatModuleI.h"
#include "catalog/catalog/CVQCatalog.h"
#include "catalog/catalog/CatalogGuids.h"
#include "dialogs/bookmarks/CVQDlgSelectISBkmFolder.h"
#include "dialogs/move/CVQDlgMoveIS.h"
#include "dialogs/report/CVQDlgGenerateReport.h"
#include "dialogs/weblinks/CVQDlgWLinkEdit.h"
#include "model/helpers/ISAttrHelpers.h"
#include "model/helpers/ISNameHelpers.h"
#include "model/helpers/ISTreeHelpers.h"
#include "model/vfolders/ISVirtualItems.h"
#include "platform/ui/taskdialog/CTaskDialog.h"
#include "platform/ui/widgets/WidgetIds.h"
#include "scan/services/ItemCatalogModules.h"
#include "testsupport/ui/ModalDriver.h"
#include "testsupport/ui/WidgetShots.h"
#include "uifw/routing/VQCommandState.h"
#include "uifw/widgets/tree/CGenTreeCtrlMFCImpl.h"
#include "views/nav/trees/CGenUITreeISImpl.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>

namespace fs = std::filesystem;

namespace {

class RecordingPresenter : public ISReport::CReportPresenterI {
public:
    HRESULT Present(const std::wstring& htmlPath, const std::wstring& title, std::uintptr_t) override
    {
        std::ifstream in{fs::path(htmlPath)};
        html.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        titles.push_back(title);
        return S_OK;
    }
    std::string html;
    std::vector<std::wstring> titles;
};

class ItemDialogCommandsTest : public ProgramTestFixture {
protected:
    void SetUp() override
    {
        ProgramTestFixture::SetUp();
        // The closing program's save question is answered No; other boxes are kept.
        qbui::CTaskDialog::SetAutoAnswerHook([this](QMessageBox& box) {
            if (closing) {
                qbui::ClickTaskDialogButton(box, 7);
                return;
            }
            boxes.push_back(box.text().toStdWString());
            box.reject();
        });
    }
    void TearDown() override
    {
        closing = true;
        ProgramTestFixture::TearDown();
        qbui::CTaskDialog::SetAutoAnswerHook({});
    }
    void StartOnDemo()
    {
        SAppEnvironment env = ProgramEnv();
        env.runModal = [](QDialog& dialog) { return dialog.exec(); };
        frame = StartOnDemoCopy(std::move(env));
        ASSERT_NE(frame, nullptr);
        catalog = FindAppModel<CVQAppModelCatalogImpl>()->GetCatalog();
        ASSERT_NE(catalog, nullptr);
        view = FindAppModel<CVQAppModelISViewImpl>();
        ASSERT_EQ(catalog->GetISModule()->GetRootIS(CVQCatalog::kRootKindDiscs, root), S_OK);
        discs = GetISChildrenCol(root);
        ASSERT_FALSE(discs->IsEmpty());
    }
    bool Enabled(UINT id) { return QueryCommandState(*frame, id).enabled; }
    void Command(UINT id) { frame->OnCmdMsg(id, CN_COMMAND, nullptr, nullptr); }
    void Select(const std::vector<CVQISPtr>& items)
    {
        SISKeyArray keys;
        for (const CVQISPtr& item : items) {
            SISKey key;
            ASSERT_EQ(GetISRef(*item, key), 1);
            keys.push_back(key);
        }
        view->SetCurrentIS(items.front(), 0, 0);
        view->SetSelection(keys.front(), keys, 0);
    }
    template <typename T>
    static T* Control(QWidget* dialog, UINT id)
    {
        return qobject_cast<T*>(qbui::FindWidgetById(dialog, static_cast<int>(id)));
    }

    QBUI::CMainFrame* frame = nullptr;
    std::shared_ptr<CVQCatalog> catalog;
    std::shared_ptr<CVQAppModelISViewImpl> view;
    CVQISPtr root;
    CVQISColExPtr discs;
    std::vector<std::wstring> boxes;
    bool closing = false;
};

TEST_F(ItemDialogCommandsTest, TheCommandsAreEnabledByTheirDialogs)
{
    StartOnDemo();
    CVQISPtr folder;
    ASSERT_EQ(AddVirtualFolder(L"Target", root, &folder), S_OK);
    Select({discs->GetAt(0)});
    for (const UINT id : {UINT{QBUI::CCmdCtrlCmn::kCmdReport}, UINT{QBUI::CCmdCtrlEdit::kCmdMove},
                          UINT{VQItemCmd::kAddToBkmFolder}, UINT{VQItemCmd::kAddToRememberedBkmFolder}})
        EXPECT_TRUE(Enabled(id)) << id;
    EXPECT_FALSE(Enabled(QBUI::CCmdCtrlEdit::kCmdNewWebLink)) << "a disc holds no web links";
    Select({folder});
    EXPECT_TRUE(Enabled(QBUI::CCmdCtrlEdit::kCmdNewWebLink));
}

TEST_F(ItemDialogCommandsTest, TheReportOfTheWholeCatalogueReachesThePresenter)
{
    StartOnDemo();
    auto presenter = std::make_shared<RecordingPresenter>();
    frame->GetCommonCommandEnv().reportPresenter = presenter;
    Select({discs->GetAt(0)});
    qbtest::ModalDriver driver([&](QWidget* modal) {
        ASSERT_NE(qobject_cast<QBUI::CVQDlgGenerateReport*>(modal), nullptr);
        qbtest::SaveScreenshot(modal, "program-generate-report");
        auto* source = Control<QComboBox>(modal, QBUI::CVQDlgGenerateReport::kSourceCombo);
        source->setCurrentIndex(source->findData(QBUI::CVQDlgGenerateReport::kSourceCatalog));
        auto* templates = Control<QComboBox>(modal, QBUI::CVQDlgGenerateReport::kTemplateCombo);
        const int row = templates->findText(QStringLiteral("All items"));
        ASSERT_GE(row, 0);
        templates->setCurrentIndex(row);
        qobject_cast<QDialog*>(modal)->accept();
    });
    Command(QBUI::CCmdCtrlCmn::kCmdReport);
    ASSERT_TRUE(driver.Acted());
    EXPECT_TRUE(boxes.empty()) << (boxes.empty() ? "" : qbwin::WideToUtf8(boxes[0]));
    ASSERT_EQ(presenter->titles.size(), 1u);
    EXPECT_NE(presenter->html.find(qbwin::WideToUtf8(GetISDisplayName(discs->GetAt(0)))), std::string::npos);
}

TEST_F(ItemDialogCommandsTest, MoveTakesTheItemsIntoTheConfirmedFolder)
{
    StartOnDemo();
    CVQISPtr folder;
    ASSERT_EQ(AddVirtualFolder(L"Shelf", root, &folder), S_OK);
    const CVQISPtr disc = discs->GetAt(0);
    Select({disc});
    ASSERT_TRUE(Enabled(QBUI::CCmdCtrlEdit::kCmdMove));
    qbtest::ModalDriver driver([&](QWidget* modal) {
        auto* dialog = qobject_cast<QBUI::CVQDlgMoveIS*>(modal);
        ASSERT_NE(dialog, nullptr);
        CGenTreeCtrlMFCImpl& tree = *dialog->GetTree();
        const QModelIndex shelf =
            tree.IndexOfNode(tree.FindNode(QBUI::CGenUITreeISImpl::MakeTreeItemKey(folder->GetID())));
        ASSERT_TRUE(shelf.isValid());
        tree.setCurrentIndex(shelf);
        qbtest::SaveScreenshot(modal, "program-move-items");
        dialog->accept();
    });
    Command(QBUI::CCmdCtrlEdit::kCmdMove);
    ASSERT_TRUE(driver.Acted());
    EXPECT_TRUE(boxes.empty());
    CVQISPtr moved;
    ASSERT_EQ(catalog->GetISModule()->GetIS(disc->GetID(), moved), S_OK);
    EXPECT_EQ(moved->GetParentID(), folder->GetID());
}

TEST_F(ItemDialogCommandsTest, ANewWebLinkGoesIntoTheCurrentFolder)
{
    StartOnDemo();
    CVQISPtr folder;
    ASSERT_EQ(AddVirtualFolder(L"Links", root, &folder), S_OK);
    Select({folder});
    qbtest::ModalDriver driver([&](QWidget* modal) {
        ASSERT_NE(qobject_cast<QBUI::CVQDlgWLinkEdit*>(modal), nullptr);
        Control<QLineEdit>(modal, QBUI::CVQDlgWLinkEdit::kLinkEdit)->setText(QStringLiteral("example.org/find?q=1"));
        Control<QLineEdit>(modal, QBUI::CVQDlgWLinkEdit::kNameEdit)->setText(QStringLiteral("Finder"));
        qbtest::SaveScreenshot(modal, "program-web-link-edit");
        qobject_cast<QDialog*>(modal)->accept();
    });
    Command(QBUI::CCmdCtrlEdit::kCmdNewWebLink);
    ASSERT_TRUE(driver.Acted());
    const CVQISColExPtr links = GetISChildrenCol(folder);
    ASSERT_EQ(links->GetCount(), 1u);
    EXPECT_TRUE(IsWebLinkIS(links->GetAt(0)));
    EXPECT_EQ(GetISDisplayName(links->GetAt(0)), L"Finder");
}

TEST_F(ItemDialogCommandsTest, BookmarkingUntouchedGoesToTheRootAndRememberedIsReused)
{
    StartOnDemo();
    const auto bookmarks = VQScan::FindCatalogModule<VQBkmFolders::CCatModuleI>(*catalog, GUID_CM_ISBkmFolders,
                                                                                IID_VQBkmFoldersCatModuleI);
    ASSERT_NE(bookmarks, nullptr);
    CVQISPtr bkmRoot;
    ASSERT_EQ(bookmarks->GetRootFolder(bkmRoot), S_OK);
    Select({discs->GetAt(0)});
    std::wstring caption;
    qbtest::ModalDriver driver([&](QWidget* modal) {
        ASSERT_NE(qobject_cast<QBUI::CVQDlgSelectISBkmFolder*>(modal), nullptr);
        caption = modal->windowTitle().toStdWString();
        Control<QCheckBox>(modal, QBUI::CVQDlgSelectISBkmFolder::kOpenFolderCheck)->setChecked(true);
        qbtest::SaveScreenshot(modal, "program-select-bookmark-folder");
        qobject_cast<QDialog*>(modal)->accept();
    });
    Command(VQItemCmd::kAddToBkmFolder);
    ASSERT_TRUE(driver.Acted());
    EXPECT_EQ(caption, L"Add to Bookmark Folder");
    std::vector<ULONGLONG> ids;
    ASSERT_EQ(bookmarks->GetFolderItems(bkmRoot->GetID(), ids), S_OK);
    EXPECT_NE(std::find(ids.begin(), ids.end(), discs->GetAt(0)->GetID()), ids.end());
    ULONGLONG remembered = 0;
    ASSERT_TRUE(view->GetRememberedTargetID(remembered));
    EXPECT_EQ(remembered, bkmRoot->GetID());

    // The remembered folder takes the next items without a dialog.
    const CVQISColExPtr inside = GetISChildrenCol(discs->GetAt(0));
    ASSERT_FALSE(inside->IsEmpty());
    Select({inside->GetAt(0)});
    Command(VQItemCmd::kAddToRememberedBkmFolder);
    ASSERT_EQ(bookmarks->GetFolderItems(bkmRoot->GetID(), ids), S_OK);
    EXPECT_NE(std::find(ids.begin(), ids.end(), inside->GetAt(0)->GetID()), ids.end());
}

} // namespace
