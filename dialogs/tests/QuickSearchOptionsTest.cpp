// The quick-search options popup: what it shows of the search model, what a change stores
// (limits the list does not offer, search types, fields by exact name, check-all), the field
// list's tooltip naming the checked fields, its help button, saving when it closes, and
// where it goes under its bar.

#include "dialogs/search/CVQDlgQuickSearchOptions.h"

#include "app/models/CVQAppModelCatSearchImpl.h"
#include "platform/ui/widgets/WidgetIds.h"
#include "services/settings/CVQAppSettings.h"
#include "testsupport/ScopedTempDir.h"
#include "testsupport/ui/InputEvents.h"
#include "testsupport/ui/WidgetShots.h"
#include "uifw/widgets/dialogs/VQDialogHelp.h"
#include "uifw/widgets/lists/CCheckComboBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

class QuickSearchOptions : public ::testing::Test {
protected:
    void SetUp() override
    {
        places.userFolder = dir.WPath("config");
        places.canCreateFileIn = [](const std::wstring&) { return true; };
        settings = std::make_shared<CVQAppSettings>();
        model = std::make_shared<CVQAppModelCatSearchImpl>(settings, places);
    }
    // The popup made and shown as the options button makes it, over the model as it is.
    void MakePopup()
    {
        popup = std::make_unique<CVQDlgQuickSearchOptions>(
            model, std::vector<CVQDlgQuickSearchOptions::SField>{
                       {L"SDAAls", L"Name"}, {L"SDADesc", L"Description"}, {L"SDACtg", L"Categories"}});
        popup->ShowPopup(nullptr);
        popup->PlaceAndShow(nullptr);
        QApplication::processEvents();
    }
    template <typename T>
    T* Control(UINT id) const
    {
        return qobject_cast<T*>(QBUI::FindWidgetById(popup.get(), static_cast<int>(id)));
    }
    XTPExt::CCheckComboBox& Fields() const { return *Control<XTPExt::CCheckComboBox>(CVQDlgQuickSearchOptions::kCtlFields); }
    // A change in the popup: the reuse box clicked twice (its value comes back).
    void Change()
    {
        Control<QCheckBox>(CVQDlgQuickSearchOptions::kCtlReuse)->click();
        Control<QCheckBox>(CVQDlgQuickSearchOptions::kCtlReuse)->click();
    }

    ScopedTempDir dir;
    SAppSettingsPlaces places;
    std::shared_ptr<CVQAppSettings> settings;
    std::shared_ptr<CVQAppModelCatSearchImpl> model;
    std::unique_ptr<CVQDlgQuickSearchOptions> popup;
};

TEST_F(QuickSearchOptions, AnUnknownLimitShowsNoEntryAndTheNextChangeStoresNoLimit)
{
    const struct {
        DWORD stored;
        QString shown;
        DWORD after;
    } cases[] = {
        {50, QStringLiteral("50"), 50},
        {1000, QStringLiteral("1000"), 1000},
        {0xFFFFFFFFu, QStringLiteral("Unlimited"), 0xFFFFFFFFu},
        {77, QString(), 0xFFFFFFFFu},
        {0, QString(), 0xFFFFFFFFu},
    };
    for (const auto& c : cases) {
        model->SetSearchLimit(c.stored);
        MakePopup();
        EXPECT_EQ(Control<QComboBox>(CVQDlgQuickSearchOptions::kCtlLimit)->currentText(), c.shown) << c.stored;
        EXPECT_EQ(model->GetSearchLimit(), c.stored) << "showing changes nothing";
        Change();
        EXPECT_EQ(model->GetSearchLimit(), c.after) << c.stored;
    }
}

TEST_F(QuickSearchOptions, OnlyTermsOrQueryTextAreStored)
{
    const struct {
        DWORD stored;
        bool terms;
        DWORD after;
    } cases[] = {{1, true, 1}, {3, false, 3}, {0, false, 3}, {2, false, 3}, {7, false, 3}};
    for (const auto& c : cases) {
        model->SetSearchType(c.stored);
        model->SetTermSearchKind(1);
        MakePopup();
        EXPECT_EQ(Control<QRadioButton>(CVQDlgQuickSearchOptions::kCtlTypeTerms)->isChecked(), c.terms) << c.stored;
        // The term controls are off for a query text, and keep their values.
        EXPECT_EQ(Fields().isEnabled(), c.terms) << c.stored;
        EXPECT_EQ(Control<QRadioButton>(CVQDlgQuickSearchOptions::kCtlTermKind1)->isEnabled(), c.terms);
        EXPECT_TRUE(Control<QRadioButton>(CVQDlgQuickSearchOptions::kCtlTermKind1)->isChecked());
        Change();
        EXPECT_EQ(model->GetSearchType(), c.after) << c.stored;
        EXPECT_EQ(model->GetTermSearchKind(), 1u);
    }

    // Choosing the query text stores 3 at once.
    model->SetSearchType(1);
    MakePopup();
    Control<QRadioButton>(CVQDlgQuickSearchOptions::kCtlTypeQuery)->click();
    EXPECT_EQ(model->GetSearchType(), 3u);
    EXPECT_FALSE(Fields().isEnabled());
}

TEST_F(QuickSearchOptions, FieldsAreCheckedByTheirExactNames)
{
    model->SetSearchType(1);
    model->SetTermProperties(L" SDACtg, sdaals,,SDADesc ");
    MakePopup();
    EXPECT_FALSE(Fields().GetCheck(0)) << "a name in another case stays unchecked";
    EXPECT_TRUE(Fields().GetCheck(1));
    EXPECT_TRUE(Fields().GetCheck(2));
    qbtest::SaveScreenshot(popup.get(), "dialogs-quick-search-options");
    Change();
    EXPECT_EQ(model->GetTermProperties(), L"SDADesc,SDACtg") << "in the list's order";
    // The closed list is too narrow for many names: its tooltip names every checked field.
    EXPECT_EQ(Fields().toolTip(), QStringLiteral("Description, Categories"));

    auto* checkAll = Control<QPushButton>(CVQDlgQuickSearchOptions::kBtnCheckAll);
    checkAll->click();
    EXPECT_EQ(model->GetTermProperties(), L"SDAAls,SDADesc,SDACtg");
    EXPECT_EQ(Fields().toolTip(), QStringLiteral("Name, Description, Categories"));
    checkAll->click();
    EXPECT_EQ(model->GetTermProperties(), L"");
    EXPECT_EQ(Fields().toolTip(), QStringLiteral("<none>"));
    EXPECT_FALSE(Control<QPushButton>(CVQDlgQuickSearchOptions::kBtnHelp)->isEnabled()) << "no help installed";
    // Both small buttons show the icons of the resources, not their fallback texts.
    for (const UINT id : {CVQDlgQuickSearchOptions::kBtnCheckAll, CVQDlgQuickSearchOptions::kBtnHelp}) {
        const auto* button = Control<QPushButton>(id);
        EXPECT_FALSE(button->icon().isNull()) << id;
        EXPECT_TRUE(button->text().isEmpty()) << id;
    }
}

// With the program's help there, the help button shows the quick search's topic.
TEST_F(QuickSearchOptions, TheHelpButtonShowsTheQuickSearchTopic)
{
    std::vector<std::string> shown;
    auto help = std::make_shared<CHtmlHelpHlpr>(VQLauncher{});
    help->SetViewer([&shown](const std::string& uri) {
        shown.push_back(uri);
        return true;
    });
    help->Initialize(L"/usr/share/quillbrook/help/quillbrook.html", nullptr);
    SetDialogHelp(help);
    MakePopup();
    auto* button = Control<QPushButton>(CVQDlgQuickSearchOptions::kBtnHelp);
    ASSERT_TRUE(button->isEnabled());
    button->click();
    SetDialogHelp(nullptr);
    EXPECT_EQ(shown, std::vector<std::string>{"file:///usr/share/quillbrook/help/quillbrook.html#5006"});
}

TEST_F(QuickSearchOptions, ClosingHidesThePopupAndSavesTheSettings)
{
    model->SetSearchType(1);
    model->SetSearchLimit(100);
    model->SetTermProperties(L"SDAAls");
    for (const bool escape : {true, false}) {
        MakePopup();
        ASSERT_TRUE(popup->isVisible());
        auto* limit = Control<QComboBox>(CVQDlgQuickSearchOptions::kCtlLimit);
        limit->setCurrentIndex(escape ? 2 : 0); // not a change the popup hears of: the close takes it
        if (escape)
            qbtest::SendKey(popup.get(), Qt::Key_Escape);
        else
            popup->close(); // what losing the focus does to a popup
        QApplication::processEvents();
        EXPECT_FALSE(popup->isVisible()) << escape;
        CVQAppSettings saved;
        ASSERT_EQ(LoadAppSettings(saved, places), S_OK);
        EXPECT_EQ(saved.m_dwSearchLimit, escape ? 500u : 50u);
        EXPECT_EQ(saved.m_dwDefaultType, 1u);
        EXPECT_EQ(saved.m_strTermProperties, L"SDAAls");
        // Shown again, it keeps its own state.
        popup->PlaceAndShow(nullptr);
        QApplication::processEvents();
        EXPECT_EQ(limit->currentIndex(), escape ? 2 : 0);
        popup->hide();
    }
}

TEST_F(QuickSearchOptions, ThePopupGoesUnderOrAboveItsBarInsideTheDesktop)
{
    const QRect desktop(0, 0, 1000, 800);
    const QSize size(300, 200);
    const struct {
        QRect bar;
        QPoint at;
    } cases[] = {
        {QRect(100, 30, 400, 28), QPoint(100, 58)},  // upper half: below the bar
        {QRect(100, 700, 400, 28), QPoint(100, 500)}, // lower half: above it
        {QRect(850, 30, 150, 28), QPoint(700, 58)},  // would pass the right edge
    };
    for (const auto& c : cases)
        EXPECT_EQ(CVQDlgQuickSearchOptions::PopupPosition(c.bar, size, desktop), c.at) << c.bar.x() << "," << c.bar.y();

    // Placed by a real bar: its left edge, under it.
    QToolBar bar;
    auto* button = new QToolButton(&bar);
    bar.addWidget(button);
    bar.setGeometry(40, 20, 500, 30);
    bar.show();
    MakePopup();
    popup->PlaceAndShow(button);
    EXPECT_EQ(popup->pos(), bar.mapToGlobal(QPoint(0, bar.height())));
}

} // namespace
