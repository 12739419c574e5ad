// The check combo: its summary text, toggling in the open list (which stays open), and the
// states read after the widget is gone.

#include "testsupport/ui/WidgetShots.h"
#include "uifw/widgets/lists/CCheckComboBox.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QLocale>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using XTPExt::CCheckComboBox;

namespace {

// Builds a combo with items a, b and c at indexes 0 to 2, all unchecked. The default locale is
// fixed so that the separator in the summary does not depend on the machine's settings.
std::unique_ptr<CCheckComboBox> MakeCombo(const QLocale& locale = QLocale(QLocale::English, QLocale::UnitedStates))
{
    auto combo = std::make_unique<CCheckComboBox>();
    combo->setLocale(locale);
    for (const char* text : {"a", "b", "c"})
        combo->AddItem(QString::fromLatin1(text));
    combo->resize(200, combo->sizeHint().height());
    return combo;
}

// Sends the press and the release straight to the viewport, so both are handled before this
// returns. The row must be laid out, since the click point is the centre of its visual rectangle.
// The release reports no held buttons, as Qt does once the last one is up.
void Click(QAbstractItemView* view, int row)
{
    const QPoint at = view->visualRect(view->model()->index(row, 0)).center();
    QWidget* viewport = view->viewport();
    const QPointF global = viewport->mapToGlobal(QPointF(at));
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(at), global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &release);
}

// The separator follows the locale's decimal sign: German writes decimals with a comma, so items 0
// and 1 read "a; b", while US English leaves the comma free and items 0 and 2 read "a, c".
TEST(CCheckComboBoxTest, SummaryNamesTheCheckedItemsOrNoneOrAll)
{
    struct Case {
        const char* name;
        QLocale locale;
        std::vector<int> checked;
        QString text;
    };
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const QLocale german(QLocale::German, QLocale::Germany);
    const Case cases[] = {
        {"nothing checked", english, {}, "<none>"},
        {"everything checked", english, {0, 1, 2}, "<all>"},
        {"comma decimal separator", german, {0, 1}, "a; b"},
        {"point decimal separator", english, {0, 2}, "a, c"},
        {"one item", german, {1}, "b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto combo = MakeCombo(c.locale);
        for (int i : c.checked)
            ASSERT_TRUE(combo->SetCheck(i, true));
        EXPECT_EQ(combo->Text(), c.text);
    }
    // With no items, "all checked" holds trivially, yet the text is still the one for none, so the
    // summary has to give that case precedence.
    CCheckComboBox empty;
    EXPECT_EQ(empty.Text(), "<none>");
    EXPECT_TRUE(empty.AreAllChecked());
}

TEST(CCheckComboBoxTest, ChangesRefreshTheSummary)
{
    auto combo = MakeCombo();
    EXPECT_EQ(combo->Text(), "<none>");
    // ToggleCheckAll() clears only when everything is checked; otherwise it checks everything.
    // From a and c it therefore goes to all, not to the inverse b, and the next call goes to none.
    combo->ToggleCheckAll();
    EXPECT_EQ(combo->Text(), "<all>");
    combo->SetCheck(1, false);
    EXPECT_EQ(combo->Text(), "a, c");
    combo->ToggleCheckAll();
    EXPECT_EQ(combo->Text(), "<all>");
    combo->ToggleCheckAll();
    EXPECT_EQ(combo->Text(), "<none>");
    // Index 3 is one past the last item: the call answers false and no item is added.
    EXPECT_FALSE(combo->SetCheck(3, true));
    // French also uses a decimal comma, so the same combo changes its separator to a semicolon
    // after the locale switch.
    combo->setLocale(QLocale(QLocale::French, QLocale::France));
    combo->SetCheck(0, true);
    combo->SetCheck(1, true);
    EXPECT_EQ(combo->Text(), "a; b");
}

TEST(CCheckComboBoxTest, AClickInTheOpenListTogglesKeepsItOpenAndEmitsAChange)
{
    auto combo = MakeCombo();
    std::vector<int> changes;
    QObject::connect(combo.get(), &CCheckComboBox::CheckChanged, [&](int index) { changes.push_back(index); });
    combo->show();
    combo->showPopup();
    QAbstractItemView* view = combo->view();
    ASSERT_TRUE(view->isVisible());

    Click(view, 1);
    // Pumping events gives a delayed close of the list time to happen, so the visibility check
    // below would catch it.
    qbtest::PumpEvents(50);
    EXPECT_TRUE(combo->GetCheck(1));
    EXPECT_FALSE(combo->GetCheck(0));
    EXPECT_TRUE(view->isVisible());
    // One entry for a press and release pair shows that a click toggles once, not once per event.
    EXPECT_EQ(changes, std::vector<int>{1});
    EXPECT_EQ(combo->Text(), "b");

    // Row 1 is already checked, so its second click clears it. The log gets an entry for clearing
    // as well as for checking, in click order.
    Click(view, 2);
    Click(view, 1);
    qbtest::PumpEvents(50);
    EXPECT_FALSE(combo->GetCheck(1));
    EXPECT_TRUE(combo->GetCheck(2));
    EXPECT_TRUE(view->isVisible());
    EXPECT_EQ(changes, (std::vector<int>{1, 2, 1}));

    // The space bar toggles the current item, the list still open.
    view->setCurrentIndex(view->model()->index(0, 0));
    // The key goes to the list view, not the combo, and acts on the current index set just before,
    // row 0.
    QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    QApplication::sendEvent(view, &space);
    EXPECT_TRUE(combo->GetCheck(0));
    EXPECT_TRUE(view->isVisible());
    EXPECT_EQ(changes, (std::vector<int>{1, 2, 1, 0}));

    qbtest::SaveScreenshot(view->window(), "check_combo_open");
    combo->hidePopup();
    qbtest::SaveScreenshot(combo.get(), "check_combo_closed");
}

TEST(CCheckComboBoxTest, StatesSurviveTheWidget)
{
    auto combo = MakeCombo();
    combo->SetCheck(0, true);
    combo->SetCheck(2, true);
    // The shared pointer is a live view, not a snapshot: clearing item 2 through the combo is seen
    // through it at once.
    const std::shared_ptr<const CCheckComboBox::CCheckStates> states = combo->CheckStates();
    EXPECT_TRUE(states->GetCheck(2));
    combo->SetCheck(2, false);
    EXPECT_FALSE(states->GetCheck(2));
    combo->SetCheck(1, true);
    // Destroys the widget while states still holds a reference. The last values, 0 and 1 checked
    // and 2 cleared, must remain readable, and index 3 reads as unchecked instead of failing.
    combo.reset();

    ASSERT_EQ(states->Count(), 3);
    EXPECT_TRUE(states->GetCheck(0));
    EXPECT_TRUE(states->GetCheck(1));
    EXPECT_FALSE(states->GetCheck(2));
    EXPECT_FALSE(states->GetCheck(3));
}

} // namespace
