/*
 * Exercises the property sheet in its two shapes: pages beside a navigation tree, and a wizard
 * driven by QWizard. Pages are added first, Create then builds the widgets, and the active page
 * and buttons are checked after showing the window and pumping events. The small page class lets a
 * test choose what a page answers about its buttons and its successor, and the sheet turns those
 * answers into button states and page order.
 */
#include "testsupport/ui/WidgetShots.h"
#include "testsupport/uifw/ScopedStringTable.h"
#include "uifw/widgets/dialogs/CRKPropertyPage.h"
#include "uifw/widgets/dialogs/CRKPropertySheet.h"

#include <QAbstractButton>
#include <QLabel>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWizard>

#include <gtest/gtest.h>

namespace {

// With overrides false the page gives the base class's answer for the buttons, which lets a test
// compare a page that chooses with one that does not. The m_next default of 0 leaves the sheet to
// go on to the page added after it.
class CTestPage : public CRKPropertyPage {
public:
    CTestPage(UINT templateId, DWORD buttons = 0, bool overrides = false, UINT next = 0)
        : CRKPropertyPage(templateId), m_buttons(buttons), m_overrides(overrides), m_next(next)
    {
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(new QLabel(QStringLiteral("Page %1").arg(templateId), this));
    }
    UINT GetWizardNextPage() const override { return m_next; }

protected:
    DWORD GetWizardButtons() const override { return m_overrides ? m_buttons : CRKPropertyPage::GetWizardButtons(); }

private:
    DWORD m_buttons;
    bool m_overrides;
    UINT m_next;
};

struct ButtonStates {
    bool back, next, finish;
    bool operator==(const ButtonStates&) const = default;
};

ButtonStates States(QWizard* wizard)
{
    return {wizard->button(QWizard::BackButton)->isEnabled(), wizard->button(QWizard::NextButton)->isEnabled(),
            wizard->button(QWizard::FinishButton)->isEnabled()};
}

} // namespace

TEST(CRKPropertySheetTest, PagesAreShownBesideATreeOfTheirCaptions)
{
    // "::" splits a caption into a folder and a leaf, so 6001 and 6003 share the folder Scan. With
    // General and the untitled 6004 that makes three top-level items for four pages.
    ScopedStringTable strings({{6001, "Scan::Checksum"}, {6002, "General"}, {6003, "Scan::Previews"}});
    CRKPropertySheet sheet;
    for (UINT id : {6001u, 6002u, 6003u, 6004u})
        sheet.AddPage(new CTestPage(id));
    sheet.Create();
    sheet.show();
    qbtest::PumpEvents();
    QTreeWidget* tree = sheet.GetNavigator();
    ASSERT_NE(tree, nullptr);
    ASSERT_EQ(tree->topLevelItemCount(), 3);
    EXPECT_EQ(tree->topLevelItem(0)->text(0), "Scan");
    EXPECT_TRUE(tree->topLevelItem(0)->isExpanded());
    EXPECT_EQ(tree->topLevelItem(0)->child(1)->text(0), "Previews");
    EXPECT_EQ(tree->topLevelItem(2)->text(0), ""); // a page without a title string
    EXPECT_EQ(sheet.GetActiveIndex(), 0);

    tree->setCurrentItem(tree->topLevelItem(0)->child(1));
    // Previews is the second child of Scan but the third page added, so the index is 2: it counts
    // pages in the order added, not tree rows.
    EXPECT_EQ(sheet.GetActiveIndex(), 2);
    EXPECT_EQ(sheet.findChild<QStackedWidget*>()->currentWidget(), sheet.GetPage(2));
    tree->setCurrentItem(tree->topLevelItem(0)); // a folder item shows no page of its own
    EXPECT_EQ(sheet.GetActiveIndex(), 2);
    qbtest::SaveScreenshot(&sheet, "property_sheet_tree");
}

TEST(CRKPropertySheetTest, HeaderFlagsForHelpAndTheNewerWizard)
{
    CRKPropertySheet sheet;
    sheet.SetFlags(PSH_WIZARD | PSH_WIZARD_LITE | PSH_NOCONTEXTHELP | 0x1);
    sheet.SetWizard97Mode();
    // Once the newer wizard is chosen, the two older wizard flags and PSH_NOCONTEXTHELP are gone,
    // while the unrelated bit 0x1 survives.
    EXPECT_EQ(sheet.GetFlags(), static_cast<DWORD>(PSH_WIZARD97 | 0x1));
    EXPECT_TRUE(sheet.IsWizard());
    sheet.EnableHelp(true);
    EXPECT_EQ(sheet.GetFlags(), static_cast<DWORD>(PSH_WIZARD97 | 0x1 | PSH_HASHELP | PSH_WIZARDCONTEXTHELP));
    sheet.EnableHelp(false);
    EXPECT_EQ(sheet.GetFlags(), static_cast<DWORD>(PSH_WIZARD97 | 0x1));
}

TEST(CRKPropertySheetTest, AWizardPageSetsTheButtonsWhenItBecomesActive)
{
    CRKPropertySheet sheet;
    sheet.SetWizard97Mode();
    sheet.AddPage(new CTestPage(6101, PSWIZB_NEXT, true));
    sheet.AddPage(new CTestPage(6102));                                      // no override
    sheet.AddPage(new CTestPage(6103, PSWIZB_BACK | PSWIZB_FINISH, true));
    sheet.Create();
    QWizard* wizard = sheet.GetWizard();
    ASSERT_NE(wizard, nullptr);
    wizard->show();
    qbtest::PumpEvents();
    EXPECT_EQ(States(wizard), (ButtonStates{false, true, false}));

    wizard->next();
    qbtest::PumpEvents();
    EXPECT_EQ(sheet.GetActiveIndex(), 1);
    // Without an override every button is disabled.
    EXPECT_EQ(States(wizard), (ButtonStates{false, false, false}));

    wizard->next(); // the program may still move on
    qbtest::PumpEvents();
    EXPECT_EQ(States(wizard), (ButtonStates{true, false, true}));
    wizard->hide();
}

TEST(CRKPropertySheetTest, APageWithoutANextPageEndsTheWizardWhereverItWasAdded)
{
    CRKPropertySheet sheet;
    sheet.SetWizard97Mode();
    sheet.AddPage(new CTestPage(6201, PSWIZB_NEXT, true, 6202));
    // The end comes from this page's answer and not from its place: 6203 follows it in the adding
    // order and is not reached.
    sheet.AddPage(new CTestPage(6202, PSWIZB_BACK | PSWIZB_FINISH, true, CRKPropertyPage::kNoNextPage));
    sheet.AddPage(new CTestPage(6203, PSWIZB_BACK | PSWIZB_FINISH, true));
    sheet.Create();
    QWizard* wizard = sheet.GetWizard();
    wizard->show();
    qbtest::PumpEvents();
    wizard->next();
    qbtest::PumpEvents();
    ASSERT_EQ(sheet.GetActiveIndex(), 1);
    // QWizard takes a next id of -1 to mean the last page, which is why Finish replaces Next.
    EXPECT_EQ(wizard->currentPage()->nextId(), -1);
    EXPECT_TRUE(wizard->button(QWizard::FinishButton)->isVisible());
    EXPECT_FALSE(wizard->button(QWizard::NextButton)->isVisible());
    EXPECT_EQ(States(wizard), (ButtonStates{true, false, true}));
    wizard->button(QWizard::FinishButton)->click();
    EXPECT_EQ(wizard->result(), QDialog::Accepted);
}
