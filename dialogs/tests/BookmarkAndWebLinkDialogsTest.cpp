// The bookmark-folder picker over a real catalogue (the root unless another is picked, the
// caption given or the template's, a new folder made in the picked one under the name typed)
// and the web-link editor: what it takes from the clipboard, when OK is enabled and what
// address it hands back.

#include "dialogs/bookmarks/CVQDlgSelectISBkmFolder.h"
#include "dialogs/weblinks/CVQDlgWLinkEdit.h"

#include "catalog/bookmarks/CCatModuleImpl.h"
#include "catalog/module/CatalogGuids.h"
#include "core/desktop/CClipboardHlpr.h"
#include "core/resources/VQResources.h"
#include "model/helpers/ISNameHelpers.h"
#include "model/helpers/ISTreeHelpers.h"
#include "platform/ui/widgets/WidgetIds.h"
#include "testsupport/catalog/ItemCatalogFixture.h"
#include "testsupport/ui/WidgetShots.h"
#include "uifw/widgets/combos/CComboBoxTree.h"
#include "views/nav/trees/CGenUITreeISImpl.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

using QBUI::CVQDlgSelectISBkmFolder;
using QBUI::CVQDlgWLinkEdit;

namespace {

// Serves a fixed text in place of the system clipboard, so the tests neither depend on what the
// user last copied nor overwrite it.
class FixedClipboard : public CClipboardBackendI {
public:
    explicit FixedClipboard(std::wstring text) : m_text(std::move(text)) {}
    bool GetText(void*, std::wstring& text) override
    {
        text = m_text;
        // An empty text is reported as having nothing to read.
        return !m_text.empty();
    }
    bool SetText(void*, const std::wstring&) override { return false; }
    bool SetBitmap(void*, void*) override { return false; }

private:
    std::wstring m_text;
};

// Gives each test a new catalogue with the folder Favourites under the bookmark root and Later
// inside it. Tests may therefore add folders without disturbing each other.
class BookmarkPicker : public ::testing::Test, public ItemCatalogFixture {
protected:
    void SetUp() override
    {
        SetRCDllFolder(QB_DATA_DIR L"/rcdll");
        LoadResourceModules();
        Create();
        // The module belongs to the catalogue, so Create has to come first. The assertion ends
        // SetUp before a null module could be used.
        bookmarks = LoadedModule<VQBkmFolders::CCatModuleImpl>(GUID_CM_ISBkmFolders);
        ASSERT_NE(bookmarks, nullptr);
        ASSERT_EQ(bookmarks->GetRootFolder(root), S_OK);
        favourites = MakeFolder(root, L"Favourites");
        MakeFolder(favourites, L"Later");
    }
    void TearDown() override { SetRCDllFolder(L""); }

    std::shared_ptr<VQBkmFolders::CCatModuleImpl> bookmarks;
    CVQISPtr root, favourites;
};

TEST_F(BookmarkPicker, OkUntouchedGivesTheRootAndAPickedFolderReplacesIt)
{
    const struct {
        std::wstring caption;
        const char* title;
    } captions[] = {{L"", "Bookmark Folder"}, {LoadResStringOrThrow(1723), "Add to Bookmark Folder"}};
    for (const auto& c : captions) {
        CVQDlgSelectISBkmFolder dialog(Catalog());
        dialog.SetCaption(c.caption);
        dialog.show();
        QApplication::processEvents();
        EXPECT_EQ(dialog.windowTitle().toStdString(), c.title);
        qbtest::SaveScreenshot(&dialog, "dialogs-select-bookmark-folder");
        dialog.accept();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        ASSERT_NE(dialog.GetChosenFolder(), nullptr);
        // Nothing was picked in this dialog, so accepting it must give the root and not a null
        // folder.
        EXPECT_EQ(dialog.GetChosenFolder()->GetID(), root->GetID());
        EXPECT_FALSE(dialog.GetOpenFolder());
    }

    CVQDlgSelectISBkmFolder dialog(Catalog());
    dialog.show();
    QApplication::processEvents();
    QBUI::CGenUITreePtr model;
    QBUI::SGenTreeKey key;
    // The selection itself is not of interest here: the call hands over the tree model, which the
    // next step needs to find a node.
    ASSERT_TRUE(dialog.GetCombo()->GetSelection(model, key));
    QBUI::CGenUITreeItemPtr node;
    // The key is built from the folder's id, so the node is found without relying on its place or
    // name in the tree.
    ASSERT_TRUE(model->GetItem(QBUI::CGenUITreeISImpl::MakeTreeItemKey(favourites->GetID()), node));
    dialog.GetCombo()->SelectItem(node);
    qobject_cast<QCheckBox*>(QBUI::FindWidgetById(&dialog, CVQDlgSelectISBkmFolder::kOpenFolderCheck))->setChecked(true);
    dialog.accept();
    EXPECT_EQ(dialog.GetChosenFolder()->GetID(), favourites->GetID());
    EXPECT_TRUE(dialog.GetOpenFolder());
}

// New Folder asks for a name (OK only for a name a folder may have) and makes that folder in
// the folder the combo shows, which then shows the new one; Cancel makes nothing.
TEST_F(BookmarkPicker, NewFolderMakesTheTypedFolderInThePickedOneAndPicksIt)
{
    // confirm tells whether the prompt is answered with OK, and made whether a folder should exist
    // afterwards. They differ for "a/b", where the user wants to confirm but the name is not
    // allowed.
    struct SCase {
        const char* what;
        QString typed;
        bool confirm;
        bool made;
    };
    const SCase cases[] = {
        {"a name", QStringLiteral("  Trips 2024 "), true, true},
        {"cancelled", QStringLiteral("Never"), false, false},
        {"a name no folder may have", QStringLiteral("a/b"), true, false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        CVQDlgSelectISBkmFolder dialog(Catalog());
        bool okEnabled = true;
        QString proposed;
        // Takes the place of running the prompt: it fills in the name and returns an answer
        // without showing anything. It runs inside the button's click, so proposed and okEnabled
        // are set once the click returns. It captures local variables, which live as long as the
        // dialog.
        dialog.SetRunModal([&](QDialog& prompt) {
            auto* edit = prompt.findChild<QLineEdit*>();
            auto* ok = prompt.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
            proposed = edit->text();
            edit->setText(c.typed);
            okEnabled = ok->isEnabled();
            // Accepts only if OK is enabled, as a user could do no more than that.
            return static_cast<int>(c.confirm && okEnabled ? QDialog::Accepted : QDialog::Rejected);
        });
        dialog.show();
        QApplication::processEvents();
        QBUI::CGenUITreePtr model;
        QBUI::SGenTreeKey key;
        ASSERT_TRUE(dialog.GetCombo()->GetSelection(model, key));
        QBUI::CGenUITreeItemPtr node;
        ASSERT_TRUE(model->GetItem(QBUI::CGenUITreeISImpl::MakeTreeItemKey(favourites->GetID()), node));
        dialog.GetCombo()->SelectItem(node);
        // Read again for each case, because all of them use the same catalogue and the first one
        // leaves its folder there.
        const std::size_t before = favourites->GetChildIDs().size();
        auto* button = qobject_cast<QPushButton*>(QBUI::FindWidgetById(&dialog, CVQDlgSelectISBkmFolder::kNewFolderButton));
        ASSERT_NE(button, nullptr);
        button->click();
        EXPECT_EQ(proposed, QStringLiteral("New Folder"));
        // OK is expected to be off only for the name that is not allowed. "Never" is cancelled,
        // but it is a proper name, so made is false, confirm is false and the expected value is
        // true.
        EXPECT_EQ(okEnabled, c.made || !c.confirm);
        dialog.accept();
        ASSERT_NE(dialog.GetChosenFolder(), nullptr);
        if (!c.made) {
            EXPECT_EQ(favourites->GetChildIDs().size(), before);
            // When no folder was made, the combo must still show the folder picked before.
            EXPECT_EQ(dialog.GetChosenFolder()->GetID(), favourites->GetID());
            continue;
        }
        EXPECT_EQ(favourites->GetChildIDs().size(), before + 1);
        // The blanks around the typed name are removed: "  Trips 2024 " becomes "Trips 2024".
        EXPECT_EQ(GetISDisplayName(dialog.GetChosenFolder()), L"Trips 2024");
        EXPECT_EQ(dialog.GetChosenFolder()->GetParentID(), favourites->GetID());
        qbtest::SaveScreenshot(&dialog, "dialogs-select-bookmark-folder-new");
    }
}

class WebLinkEditor : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetRCDllFolder(QB_DATA_DIR L"/rcdll");
        LoadResourceModules();
    }
    // The clipboard backend is set for the whole process, so it is reset here, even after a failed
    // test, to keep the fixed text out of later ones.
    void TearDown() override
    {
        CClipboardHlpr::SetBackend(nullptr);
        SetRCDllFolder(L"");
    }
    static QLineEdit* Edit(QWidget& dialog, UINT id)
    {
        return qobject_cast<QLineEdit*>(QBUI::FindWidgetById(&dialog, static_cast<int>(id)));
    }
    // Finds the button through the dialog's button box, which has to exist, as neither pointer is
    // checked.
    static QPushButton* Ok(QWidget& dialog)
    {
        return dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
    }
};

// The clipboard is judged more strictly than typing: "example.org" is not taken from it for lack
// of a scheme, although the next test accepts the same text when it is typed.
TEST_F(WebLinkEditor, TakesOnlyALinkWithASchemeFromTheClipboard)
{
    const struct {
        const wchar_t* clipboard;
        const wchar_t* prefilled;
    } cases[] = {
        {L"https://example.org/a_b", L"https://example.org/a_b"},
        {L"https://example.org/find?q=1&x=%20#top", L"https://example.org/find?q=1&x=%20#top"},
        {L"example.org", L""},                 // no scheme
        {L"https://example.org/a b", L""},     // a blank
        {L"https://example.org/\x00e9t\x00e9", L""}, // not ASCII
        {L"", L""},
    };
    for (const auto& c : cases) {
        // Set before the dialog is created, because the dialog fills its link edit from the
        // clipboard without being asked.
        CClipboardHlpr::SetBackend(std::make_shared<FixedClipboard>(c.clipboard));
        CVQDlgWLinkEdit dialog;
        dialog.show();
        QApplication::processEvents();
        EXPECT_EQ(Edit(dialog, CVQDlgWLinkEdit::kLinkEdit)->text().toStdWString(), c.prefilled) << c.clipboard;
        // A prefilled link can be accepted at once, while an empty edit keeps OK off.
        EXPECT_EQ(Ok(dialog)->isEnabled(), *c.prefilled != 0) << c.clipboard;
        if (*c.prefilled != 0)
            qbtest::SaveScreenshot(&dialog, "dialogs-web-link-edit");
    }
}

TEST_F(WebLinkEditor, TypedAddressesEnableOkAndGetASchemeOnlyWithoutOne)
{
    const struct {
        const wchar_t* typed;
        bool enabled;
        // Null in the rows that cannot be accepted; the loop leaves those rows before it would be
        // read.
        const wchar_t* stored;
    } cases[] = {
        {L"example.org", true, L"http://example.org"},
        {L"www.example.org/x", true, L"http://www.example.org/x"},
        {L"host:8080/x", true, L"host:8080/x"},
        {L"https://example.org/?q=1#top", true, L"https://example.org/?q=1#top"},
        {L"https://[::1]/a;b,c+d@e$f", true, L"https://[::1]/a;b,c+d@e$f"},
        {L"example.org/a b", false, nullptr},
        {L"example.org/\tx", false, nullptr},
        {L"<script>", false, nullptr},
        {L"", false, nullptr},
    };
    for (const auto& c : cases) {
        CVQDlgWLinkEdit dialog;
        dialog.show();
        QApplication::processEvents();
        Edit(dialog, CVQDlgWLinkEdit::kNameEdit)->setText(QStringLiteral("Name"));
        Edit(dialog, CVQDlgWLinkEdit::kDescriptionEdit)->setText(QStringLiteral("About it"));
        // setText replaces whatever the dialog may have taken from the clipboard, so the result
        // depends on the row alone.
        Edit(dialog, CVQDlgWLinkEdit::kLinkEdit)->setText(QString::fromStdWString(c.typed));
        EXPECT_EQ(Ok(dialog)->isEnabled(), c.enabled) << c.typed;
        // The static check and the state of the button must agree, since other code can ask the
        // check without a dialog.
        EXPECT_EQ(CVQDlgWLinkEdit::IsValidLinkText(c.typed), c.enabled) << c.typed;
        if (!c.enabled)
            continue;
        // Goes through the real button and not accept, so the test also covers that OK is
        // connected.
        Ok(dialog)->click();
        ASSERT_EQ(dialog.result(), QDialog::Accepted) << c.typed;
        EXPECT_EQ(dialog.GetURL(), c.stored);
        EXPECT_EQ(dialog.GetName(), L"Name");
        EXPECT_EQ(dialog.GetDescription(), L"About it");
    }
}

} // namespace
