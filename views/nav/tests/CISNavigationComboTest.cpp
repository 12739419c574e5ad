// The item navigation of the detail views over the navigation context of a real catalogue,
// driving the toolbar's combo box: what 248, 920 and 921 allow with an empty list, after a
// reset and after a sync; a key not in the list, a key twice, an item that cannot be read.

#include "views/nav/navigation/CISNavigationCombo.h"
#include "views/nav/navigation/CISNavigationComboBox.h"

#include "app/core/VQISRefHelpers.h"
#include "app/models/CVQAppModelCatalogImpl.h"
#include "app/models/CVQAppModelISViewImpl.h"
#include "app/models/VQAppModels.h"
#include "app/navigation/CISViewNavigationContext.h"
#include "catalog/catalog/CVQCatalog.h"
#include "database/archives/CRKGetPasswordNoUIImpl.h"
#include "model/helpers/ISAttrHelpers.h"
#include "model/item/CVQISImplEx.h"
#include "catalog/vfolders/UserItems.h"
#include "services/settings/CVQAppSettings.h"
#include "services/startup/ServicesStartup.h"
#include "testsupport/ScopedTempDir.h"
#include "testsupport/ui/WidgetShots.h"
#include "testsupport/uifw/CGuiExecutorManualImpl.h"

#include <gtest/gtest.h>

#include <map>

using namespace QBUI;

namespace {

// Each test gets its own catalogue in a temporary folder, with four virtual folders under the disc
// root, and a combo box attached to the navigation under test. The tests set a list on the
// context, call Reset and then SyncToItem, which is the order that gives the box a position.
class NavigationCombo : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The static local makes the services start once in the process, even if the suite is set
        // up again.
        static const bool started = InitServiceObjects(std::make_shared<CRKGetPasswordNoUIImpl>());
        ASSERT_TRUE(started);
    }
    void SetUp() override
    {
        SetAppModels({catalog, view});
        ASSERT_EQ(catalog->CreateCatalog(dir.WPath("nav.vqdb")), S_OK);
        ASSERT_EQ(catalog->GetCatalog()->GetISModule()->GetRootIS(CVQCatalog::kRootKindDiscs, root), S_OK);
        // Neither sorted nor of one letter case, so that the order in the combo box shows how the
        // context sorts.
        for (const wchar_t* name : {L"Delta", L"alpha", L"Charlie", L"bravo"}) {
            CVQISPtr item;
            ASSERT_EQ(AddVirtualFolder(name, root, &item), S_OK);
            items[name] = item;
        }
        box.Attach(&combo);
    }
    void TearDown() override
    {
        catalog->OnAppExit();
        ClearAppModels();
    }
    SISKey Key(const wchar_t* name)
    {
        SISKey key;
        // GetISRef has to return 1 here; otherwise the key may be unusable and the test is marked
        // as failed.
        EXPECT_EQ(GetISRef(*items.at(name), key), 1);
        return key;
    }
    SISKeyArray Keys(std::initializer_list<const wchar_t*> names)
    {
        SISKeyArray keys;
        for (const wchar_t* name : names)
            keys.push_back(Key(name));
        return keys;
    }
    QStringList Entries() const
    {
        QStringList texts;
        for (int i = 0; i < combo.count(); ++i)
            texts << combo.itemText(i);
        return texts;
    }
    // Enabled states of 248, 920 and 921 as a view's update handlers give them.
    std::vector<bool> States() const { return {combo.isEnabled(), box.CanGoNext(), box.CanGoPrevious()}; }

    // Members are destroyed in reverse order: the navigation box goes before the combo box and the
    // context it refers to, and the folder goes after the catalogue stored in it.
    ScopedTempDir dir;
    std::shared_ptr<CVQAppModelCatalogImpl> catalog =
        std::make_shared<CVQAppModelCatalogImpl>(std::make_shared<CVQAppSettings>());
    std::shared_ptr<CVQAppModelISViewImpl> view =
        std::make_shared<CVQAppModelISViewImpl>(std::make_shared<CGuiExecutorManualImpl>());
    CISViewNavigationContext navigation{view};
    CVQISPtr root;
    std::map<std::wstring, CVQISPtr> items;
    CISNavigationComboBox combo;
    CISNavigationCombo box{navigation};
};

TEST_F(NavigationCombo, EmptyListResetAndSyncDecideWhatIsEnabled)
{
    EXPECT_EQ(combo.width(), 120);
    EXPECT_EQ(combo.property("qbId").toInt(), 248);

    box.Reset();
    EXPECT_EQ(States(), (std::vector<bool>{false, false, false})) << "an empty list";

    ASSERT_TRUE(navigation.SetISList(Keys({L"Delta", L"alpha", L"Charlie", L"bravo"})));
    box.Reset();
    // A list without a position enables the combo box but neither step, and the entries are not
    // filled in before the sync.
    EXPECT_EQ(States(), (std::vector<bool>{true, false, false})) << "after a reset, until a sync";
    EXPECT_TRUE(Entries().isEmpty());

    struct Case {
        const wchar_t* current;
        std::vector<bool> states;
    } const cases[] = {
        {L"alpha", {true, true, false}},
        {L"bravo", {true, true, true}},
        {L"Delta", {true, false, true}},
    };
    // In sorted order alpha is at 0, bravo at 1 and Delta at 3 of four: the first has no previous
    // entry, the last no next one.
    for (const auto& c : cases) {
        box.SyncToItem(Key(c.current));
        EXPECT_EQ(States(), c.states);
        EXPECT_EQ(combo.currentText().toStdWString(), c.current);
    }
    // Letter case is ignored; an ordinal sort would put Charlie and Delta before alpha.
    EXPECT_EQ(Entries(), (QStringList{"alpha", "bravo", "Charlie", "Delta"})) << "the context's order";
    qbtest::SaveScreenshot(&combo, "nav-combo");
}

TEST_F(NavigationCombo, StepsAndChoicesHandOutTheKeysAround)
{
    ASSERT_TRUE(navigation.SetISList(Keys({L"alpha", L"bravo", L"Charlie"})));
    box.Reset();
    box.SyncToItem(Key(L"bravo"));
    SISKey key;
    // From bravo at 1 the step goes to 2, where the next one fails and leaves the position. Two
    // steps back then reach 0.
    ASSERT_TRUE(box.GoNext(key));
    EXPECT_EQ(key, Key(L"Charlie"));
    EXPECT_EQ(combo.currentText(), "Charlie");
    EXPECT_FALSE(box.GoNext(key)) << "the last entry";
    ASSERT_TRUE(box.GoPrevious(key));
    ASSERT_TRUE(box.GoPrevious(key));
    EXPECT_EQ(key, Key(L"alpha"));
    EXPECT_FALSE(box.GoPrevious(key)) << "the first entry";

    int chosen = 0;
    combo.SetSelEndOkHandler([&] {
        ++chosen;
        ASSERT_TRUE(box.OnSelEndOk(key));
    });
    combo.setCurrentIndex(2);
    // setCurrentIndex does not emit activated, which Qt reserves for a choice by the user, so the
    // test emits it itself.
    emit combo.activated(2);
    EXPECT_EQ(chosen, 1);
    EXPECT_EQ(key, Key(L"Charlie"));
    EXPECT_EQ(box.GetPosition(), 2);
    EXPECT_EQ(view->GetCurrentISRef(), SISKey()) << "stepping leaves the application's current item";

    combo.setCurrentIndex(-1);
    EXPECT_FALSE(box.OnSelEndOk(key)) << "no selection";
}

TEST_F(NavigationCombo, AKeyNotInTheListKeepsTheOldListAndAKeyTwiceSelectsTheFirst)
{
    ASSERT_TRUE(navigation.SetISList(Keys({L"alpha", L"bravo"})));
    box.Reset();
    box.SyncToItem(Key(L"bravo"));
    // Delta is not in the list, so this sync is ignored: entries, position 1 and the selected text
    // stay as bravo left them.
    box.SyncToItem(Key(L"Delta"));
    EXPECT_EQ(Entries(), (QStringList{"alpha", "bravo"}));
    EXPECT_EQ(box.GetPosition(), 1);
    EXPECT_EQ(combo.currentText(), "bravo");

    ASSERT_TRUE(navigation.SetISList(Keys({L"Charlie", L"alpha", L"Charlie"})));
    box.Reset();
    box.SyncToItem(Key(L"Charlie"));
    // The position is read back rather than assumed, because the context may reorder the list. The
    // loop below then proves that no earlier entry holds the same key.
    const int first = box.GetPosition();
    ASSERT_EQ(navigation.GetHistory().at(static_cast<std::size_t>(first)), Key(L"Charlie"));
    for (int i = 0; i < first; ++i)
        EXPECT_NE(navigation.GetHistory()[static_cast<std::size_t>(i)], Key(L"Charlie"));
    EXPECT_EQ(combo.currentIndex(), first);
}

TEST_F(NavigationCombo, AnItemThatCannotBeReadEmptiesTheComboButStepsGoOn)
{
    ASSERT_TRUE(navigation.SetISList(Keys({L"alpha", L"bravo", L"Charlie"})));
    box.Reset();
    box.SyncToItem(Key(L"alpha"));
    ASSERT_EQ(catalog->GetCatalog()->GetISModule()->DeleteIS({items.at(L"bravo")->GetID()}), S_OK);
    // One unreadable item empties the whole combo box, not just its own entry. The position stays
    // at 0 and the context keeps its keys, so GoNext can still hand out the key of the deleted
    // item.
    box.Fill();
    EXPECT_TRUE(Entries().isEmpty());
    EXPECT_EQ(box.GetPosition(), 0);
    SISKey key;
    ASSERT_TRUE(box.GoNext(key)) << "920 still follows the list";
    EXPECT_EQ(key, Key(L"bravo"));

    // Attach is not called for this one, so its position stays at -1 although the context has a
    // list.
    CISNavigationCombo detached(navigation);
    detached.Reset();
    detached.SyncToItem(Key(L"alpha"));
    EXPECT_EQ(detached.GetPosition(), -1) << "no combo: reset and sync are ignored";
}

TEST_F(NavigationCombo, ARenamedItemInTheListShowsItsNewName)
{
    ASSERT_TRUE(navigation.SetISList(Keys({L"alpha", L"bravo"})));
    box.Refresh({Key(L"alpha")});
    EXPECT_TRUE(Entries().isEmpty()) << "no position yet: nothing to show";
    box.Reset();
    box.SyncToItem(Key(L"bravo"));

    CVQISImplExPtr alpha;
    ASSERT_TRUE(AsISImplEx(items.at(L"alpha"), alpha));
    PutISStringAttr(*alpha, L"SDAAls", L"Alpha 2");
    // The attribute has already changed, yet the entry keeps its old text: Refresh reloads only
    // when one of the given keys is in the list.
    box.Refresh({Key(L"Delta")});
    EXPECT_EQ(Entries(), (QStringList{"alpha", "bravo"})) << "a change outside the list";
    // One matching key among several is enough to reload the names.
    box.Refresh({Key(L"Delta"), Key(L"alpha")});
    EXPECT_EQ(Entries(), (QStringList{"Alpha 2", "bravo"}));
    EXPECT_EQ(combo.currentText(), "bravo") << "the position stays";
}

} // namespace
