// The search form and its pages over a real catalogue's categories: which fields count as
// criteria, what the search built from them holds, what Start stores of the options, the
// keys that start and hide, and what binding and letting go do to Start and the pages.

#include "dialogs/search/CAppViewSearchFormImpl.h"

#include "app/models/CVQAppModelCatSearchImpl.h"
#include "app/shell/search/CVQUICmdSearchForm.h"
#include "app/shell/frame/CMainFrame.h"
#include "app/shell/search/VQSearchUI.h"
#include "app/shell/themes/CAppThemeInfoOffice2007.h"
#include "core/resources/VQResources.h"
#include "dialogs/categories/CVQDlgISCtgSelBase.h"
#include "dialogs/categories/CVQISCategoriesCtrl.h"
#include "fulltext/query/CQueryI.h"
#include "platform/ui/widgets/WidgetIds.h"
#include "platform/ui/widgets/WndMessageEvent.h"
#include "services/settings/CVQAppSettings.h"
#include "testsupport/ScopedTempDir.h"
#include "testsupport/catalog/ItemCatalogFixture.h"
#include "testsupport/catalog/ItemCategories.h"
#include "testsupport/ui/InputEvents.h"
#include "testsupport/ui/WidgetShots.h"
#include "uifw/widgets/host/CWidgetHostWnd.h"
#include "uifw/widgets/taskpanel/CTaskPanel.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QToolButton>

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

using QBUI::CAppViewSearchFormImpl;
using QBUI::CVQDlgISSearchCmn;
using QBUI::CVQDlgISSearchMusic;
using QBUI::CVQDlgISSearchStart;

namespace {

using FormTerm = std::tuple<std::wstring, std::wstring, std::int32_t>;

class SearchForm : public ::testing::Test, public ItemCatalogFixture {
protected:
    // The lambdas in the environment capture the fixture itself, so a test can set runModal or
    // theme after SetUp and the form meets the new value at its next call. The form is created
    // here but not bound: a test that needs the catalogue calls Initialise.
    void SetUp() override
    {
        SetRCDllFolder(QB_DATA_DIR L"/rcdll");
        LoadResourceModules();
        Create();
        places.userFolder = dir.WPath("config");
        places.canCreateFileIn = [](const std::wstring&) { return true; };
        model = std::make_shared<CVQAppModelCatSearchImpl>(std::make_shared<CVQAppSettings>(), places);
        QBUI::SSearchFormEnv env;
        env.pages.catSearch = [this] { return model; };
        env.pages.catalog = [this] { return Catalog(); };
        // With runModal unset a dialog is never shown and the answer is 0, which Qt reads as
        // rejected.
        env.pages.runModal = [this](QDialog& dialog) { return runModal ? runModal(dialog) : 0; };
        env.postSearch = [this] { ++posted; };
        env.theme = [this] { return theme; };
        RKUIMFC::CAppViewPtr view;
        // CreateView hands back the view and its window through its last two arguments. The tests
        // need the concrete class, hence the cast; a failed ASSERT in SetUp skips the test body,
        // while TearDown still runs.
        QBUI::CAppViewFactorySearchFormImpl([env] { return env; }).CreateView(&parent, 909, view, window);
        form = std::dynamic_pointer_cast<CAppViewSearchFormImpl>(view);
        ASSERT_NE(form, nullptr);
        // Borrowed from window and not owned here, so it must not be used once TearDown has reset
        // window.
        widget = QBUI::CWidgetHostWnd::WidgetOf(window.get());
        parent.Widget()->resize(260, 560);
        widget->resize(260, 560);
        parent.Widget()->show();
        QApplication::processEvents();
    }
    // The form and its window go while the parent, the model and the temporary folder still exist,
    // since those are members destroyed only after TearDown. The resource folder is global, so it
    // is set back for the tests that follow.
    void TearDown() override
    {
        window.reset();
        form.reset();
        SetRCDllFolder(L"");
    }

    // Gives null when the widget found under the id is not a T, so a combo box or a button needs
    // its type named; without one a QLineEdit is meant.
    template <typename T = QLineEdit>
    T* Control(int id) const
    {
        return qobject_cast<T*>(QBUI::FindWidgetById(widget, id));
    }
    bool StartEnabled() const { return Control<QPushButton>(CVQDlgISSearchStart::kCtlStart)->isEnabled(); }
    // The terms of the search the form's fields give, under the model's kinds.
    std::vector<FormTerm> Terms() const
    {
        // The kinds are read from the model at each call, so clicking an option between two calls
        // changes the operators of the second result.
        const auto query = QBUI::CVQUICmdSearchForm::BuildQuery(form->GetFields(), model->GetFieldSearchKind(),
                                                               model->GetTermSearchKind());
        std::vector<FormTerm> terms;
        for (std::size_t i = 0; i < query->GetTermCount(); ++i) {
            RKGenSearch::STermCondition term;
            query->GetTerm(i, term);
            terms.emplace_back(term.field, term.text, term.op);
        }
        return terms;
    }
    // Every text field of both pages with the field name its condition gets.
    static std::vector<std::pair<int, std::wstring>> TextFields()
    {
        // The ids are those of the edits, and the names are compared with the field of the term
        // built from each. The genre is a combo box and is therefore tested apart.
        return {{757, L"SDAAls"},     {758, L"SDADesc"}, {770, L"IS_DOCUMENT_BODY"}, {781, L"IS_NOTE_BODY"},
                {782, L"IS_PREVIEW_BODY"}, {764, L"MpTitle"}, {760, L"MpArt"},         {761, L"MpAlb"},
                {762, L"MpYr"},       {763, L"MpCmt"}};
    }

    // Declared before the model and so destroyed after it: the folder outlives the model that was
    // given paths inside it.
    ScopedTempDir dir;
    SAppSettingsPlaces places;
    std::shared_ptr<CVQAppModelCatSearchImpl> model;
    QBUI::CWidgetHostWnd parent{new QWidget};
    std::shared_ptr<CHostWndI> window;
    std::shared_ptr<CAppViewSearchFormImpl> form;
    QWidget* widget = nullptr;
    // Counts the searches posted through env.postSearch; nothing is run, so a test reads only how
    // often the form asked.
    int posted = 0;
    std::function<int(QDialog&)> runModal;
    // The main window's theme the form reads (none: the panel keeps its look).
    QBUI::CAppThemeInfoBase* theme = nullptr;
};

// Each round clears its field at the end, so the next one starts with all of them blank and
// exactly one term can be expected.
TEST_F(SearchForm, ABlankFieldIsNoCriterionAndAFilledOneIsOneCondition)
{
    form->Initialise(Catalog());
    EXPECT_FALSE(StartEnabled());
    for (const auto& [id, field] : TextFields()) {
        QLineEdit* edit = Control(id);
        ASSERT_NE(edit, nullptr) << id;
        edit->setText(QStringLiteral(" \t  "));
        EXPECT_FALSE(StartEnabled()) << id;
        EXPECT_TRUE(Terms().empty()) << id;
        // The outer blanks are cut and the inner ones kept: two blanks, blue, two blanks, note,
        // one blank must give blue and note with both inner blanks between them.
        edit->setText(QStringLiteral("  blue  note "));
        EXPECT_TRUE(StartEnabled()) << id;
        const auto terms = Terms();
        ASSERT_EQ(terms.size(), 1u) << id;
        EXPECT_EQ(std::get<0>(terms[0]), field);
        EXPECT_EQ(std::get<1>(terms[0]), L"blue  note");
        edit->clear();
    }
    // The genre: typed blanks count for nothing; an entry picked from the list counts at once.
    auto* genre = Control<QComboBox>(CVQDlgISSearchMusic::kCtlGenre);
    // Index 85 below is only meaningful against the full list, so a wrong count ends the test
    // here.
    ASSERT_EQ(genre->count(), 148);
    genre->setEditText(QStringLiteral("   "));
    EXPECT_FALSE(StartEnabled());
    genre->setCurrentIndex(85);
    // Qt sends activated only for a choice made by the user, not for setCurrentIndex, so the
    // signal is raised by hand to play the pick.
    QMetaObject::invokeMethod(genre, "activated", Q_ARG(int, 85));
    EXPECT_TRUE(StartEnabled());
    EXPECT_EQ(Terms(), (std::vector<FormTerm>{{L"MpGnr", L"Bebob", 0}}));
}

// The categories are merged in the order Jazz, Travel, Music, which is not the order of their
// creation, so ascending ids in the condition cannot come from the order of merging.
TEST_F(SearchForm, CategoriesAloneGiveOnlyTheCategoryConditionWithIdsAscending)
{
    form->Initialise(Catalog());
    auto module = Catalog()->GetCategoriesModule();
    const auto travel = module->AddCategory(L"Travel", module->GetRoot());
    const auto music = module->AddCategory(L"Music", module->GetRoot());
    const auto jazz = module->AddCategory(L"Jazz", music);
    // Makes sure that Jazz, merged first, really has a higher id than Travel; otherwise the order
    // check below could pass without any sorting.
    ASSERT_LT(travel->GetID(), jazz->GetID());

    CVQISCtgColWeak added;
    added.Add(jazz);
    added.Add(travel);
    added.Add(music);
    form->GetCommonPage().MergeCategorySelection(added, CVQISCtgColWeak());
    auto* list = Control<QListWidget>(CVQDlgISSearchCmn::kCtlCategories);
    ASSERT_EQ(list->count(), 3);
    // The list shows the path below the root, not the bare name. Jazz stands first here although
    // its id comes last in the condition, so the list does not follow the ids.
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("Music/Jazz"));
    EXPECT_TRUE(StartEnabled());
    const std::wstring ascending = std::to_wstring(travel->GetID()) + L" " + std::to_wstring(music->GetID()) + L" "
                                   + std::to_wstring(jazz->GetID());
    // All the ids go into one term, parted by blanks: ids 5, 6 and 7 would give the text 5 6 7
    // under operator 1.
    EXPECT_EQ(Terms(), (std::vector<FormTerm>{{L"IS_CTG", ascending, 1}}));

    // Removed ones go; with none left there is no criterion.
    CVQISCtgColWeak removed;
    removed.Add(travel);
    removed.Add(music);
    removed.Add(jazz);
    // The first argument holds what to add and the second what to remove; the empty first one
    // makes this a pure removal.
    form->GetCommonPage().MergeCategorySelection(CVQISCtgColWeak(), removed);
    EXPECT_EQ(list->count(), 0);
    EXPECT_FALSE(StartEnabled());
    EXPECT_TRUE(Terms().empty());
}

// The two rounds build on each other. The refused one must leave Travel chosen, because the second
// again expects Travel to be the selected node when its dialog opens.
TEST_F(SearchForm, TheCategorySelectionStartsFromTheChosenOnesAndItsAnswerIsMerged)
{
    form->Initialise(Catalog());
    auto module = Catalog()->GetCategoriesModule();
    const auto travel = module->AddCategory(L"Travel", module->GetRoot());
    const auto music = module->AddCategory(L"Music", module->GetRoot());
    CVQISCtgColWeak chosen;
    chosen.Add(travel);
    form->GetCommonPage().MergeCategorySelection(chosen, CVQISCtgColWeak());

    const struct {
        bool accept;
        std::vector<ULONGLONG> after;
    } cases[] = {
        {false, {static_cast<ULONGLONG>(travel->GetID())}},
        {true, {static_cast<ULONGLONG>(music->GetID())}},
    };
    for (const auto& c : cases) {
        int shown = 0;
        // Stands in for the modal run: the dialog is shown without a loop of its own, changed
        // through its control, and then accepted or left.
        runModal = [&](QDialog& dialog) {
            ++shown;
            auto* selection = dynamic_cast<CVQDlgISCtgSelBase*>(&dialog);
            // An ASSERT returns without a value and cannot be used in a lambda that returns int,
            // so the check is an EXPECT followed by a plain return.
            EXPECT_NE(selection, nullptr);
            if (!selection)
                return 0;
            dialog.show();
            QApplication::processEvents();
            CVQISCategoriesCtrl& control = selection->GetControl();
            for (const HCTGNODE node : control.GetChildNodes(control.GetRootNode())) {
                const bool isTravel = control.GetNodeText(node) == L"Travel";
                EXPECT_EQ(control.GetSelectionValue(node), isTravel ? svSelected : svUnselected);
                // Toggling every node turns the selection round: Travel goes off and Music on.
                // Accepted, this must both add Music and remove Travel, leaving one entry in the
                // list as before.
                control.ToggleSelectionValue(node);
            }
            if (!c.accept)
                return 0;
            dialog.accept();
            // After accept this is the code that a modal run would have returned.
            return dialog.result();
        };
        Control<QPushButton>(CVQDlgISSearchCmn::kCtlChooseCategories)->click();
        EXPECT_EQ(shown, 1) << c.accept;
        EXPECT_EQ(form->GetFields().categories, c.after) << c.accept;
        EXPECT_EQ(Control<QListWidget>(CVQDlgISSearchCmn::kCtlCategories)->count(), 1) << c.accept;
    }
}

// The model is first set to 1000, 1 and 1 behind the form's back, so the expected 50, 0 and 0 can
// only come from Start writing what its untouched controls show.
TEST_F(SearchForm, StartUntouchedStoresFiftyAndBothFirstKindsThenPostsTheSearch)
{
    form->Initialise(Catalog());
    model->SetSearchLimit(1000);
    model->SetFieldSearchKind(1);
    model->SetTermSearchKind(1);
    Control(757)->setText(QStringLiteral("x"));
    Control<QPushButton>(CVQDlgISSearchStart::kCtlStart)->click();
    EXPECT_EQ(model->GetSearchLimit(), 50u);
    EXPECT_EQ(model->GetFieldSearchKind(), 0u);
    EXPECT_EQ(model->GetTermSearchKind(), 0u);
    EXPECT_EQ(posted, 1);
}

// Initialise is not called: the options work without a catalogue. Over the rows the field kind
// goes 0, 1, 0 and the term kind 0, 0, 1, so a mix-up of the two would show.
TEST_F(SearchForm, EachOptionReachesTheModelAtOnce)
{
    auto* limit = Control<QComboBox>(CVQDlgISSearchStart::kCtlLimit);
    const struct {
        int limitIndex;
        int fieldId;
        int termId;
        DWORD limit;
        DWORD fieldKind;
        DWORD termKind;
    } cases[] = {
        {4, 779, 1754, 0xFFFFFFFFu, 0, 0},
        {1, 778, 1754, 100, 1, 0},
        {3, 779, 1753, 1000, 0, 1},
    };
    for (const auto& c : cases) {
        limit->setCurrentIndex(c.limitIndex);
        // As with the genre, setting the index sends no activated signal, so it is raised here.
        QMetaObject::invokeMethod(limit, "activated", Q_ARG(int, c.limitIndex));
        Control<QRadioButton>(c.fieldId)->click();
        Control<QRadioButton>(c.termId)->click();
        EXPECT_EQ(model->GetSearchLimit(), c.limit) << c.limitIndex;
        EXPECT_EQ(model->GetFieldSearchKind(), c.fieldKind) << c.limitIndex;
        EXPECT_EQ(model->GetTermSearchKind(), c.termKind) << c.limitIndex;
    }
    // Changing options must not start a search.
    EXPECT_EQ(posted, 0);
}

// Only the operator of the description follows the term kind, 0 and then 1. That of the name stays
// 1 in both rounds, and red car stays one text, not two terms.
TEST_F(SearchForm, TheNameTakesAnyOfItsWordsWhateverTheTermKind)
{
    form->Initialise(Catalog());
    Control(757)->setText(QStringLiteral("red car"));
    Control(758)->setText(QStringLiteral("old"));
    for (const int termId : {1754, 1753}) {
        Control<QRadioButton>(termId)->click();
        const std::int32_t kind = termId == 1754 ? 0 : 1;
        EXPECT_EQ(Terms(), (std::vector<FormTerm>{{L"SDAAls", L"red car", 1}, {L"SDADesc", L"old", kind}})) << termId;
    }
}

// Text typed before binding is kept and counts as soon as Initialise is called. Release then
// empties the edits of both pages and unticks the reuse box, but keeps the chosen radio button.
TEST_F(SearchForm, StartWaitsForTheCatalogueAndReleaseClearsTheCriteriaButNotTheOptions)
{
    Control(757)->setText(QStringLiteral("x"));
    Control(764)->setText(QStringLiteral("y"));
    EXPECT_FALSE(StartEnabled());
    form->Initialise(Catalog());
    EXPECT_TRUE(StartEnabled());
    Control<QRadioButton>(1753)->click();
    // Ticked here so that the unticked box after Release is a change and not merely its first
    // state.
    Control<QCheckBox>(CVQDlgISSearchStart::kCtlReuse)->click();
    form->Release();
    EXPECT_FALSE(StartEnabled());
    EXPECT_TRUE(Control(757)->text().isEmpty());
    EXPECT_TRUE(Control(764)->text().isEmpty());
    EXPECT_TRUE(Control<QRadioButton>(1753)->isChecked());
    EXPECT_FALSE(Control<QCheckBox>(CVQDlgISSearchStart::kCtlReuse)->isChecked());
    // Typing while unbound still leaves Start off.
    Control(758)->setText(QStringLiteral("z"));
    EXPECT_FALSE(StartEnabled());
}

// One field of each page is filled, the genre by typing, so a Clear that reached only one page
// would leave a term behind.
TEST_F(SearchForm, ClearEmptiesBothPagesAndKeepsTheOptions)
{
    form->Initialise(Catalog());
    Control(781)->setText(QStringLiteral("note"));
    Control<QComboBox>(CVQDlgISSearchMusic::kCtlGenre)->setEditText(QStringLiteral("Jazz"));
    Control<QRadioButton>(778)->click();
    Control<QPushButton>(CVQDlgISSearchStart::kCtlClear)->click();
    EXPECT_TRUE(Terms().empty());
    EXPECT_TRUE(Control<QComboBox>(CVQDlgISSearchMusic::kCtlGenre)->currentText().isEmpty());
    EXPECT_FALSE(StartEnabled());
    EXPECT_TRUE(Control<QRadioButton>(778)->isChecked());
}

// All fields are still blank here, so it is the key alone that posts. The ids take in edits of
// both pages.
TEST_F(SearchForm, ReturnInAnyFieldStartsAndEscapeOutsideTheDockDoesNothing)
{
    form->Initialise(Catalog());
    int expected = 0;
    for (const int id : {757, 782, 763}) {
        QLineEdit* edit = Control(id);
        qbtest::SendKey(edit, Qt::Key_Return);
        EXPECT_EQ(posted, ++expected) << id;
    }
    // The keys of an editable combo box arrive at its inner edit, so that is the target. Key_Enter
    // is the one on the number pad, which must do the same as Return.
    qbtest::SendKey(Control<QComboBox>(CVQDlgISSearchMusic::kCtlGenre)->lineEdit(), Qt::Key_Enter);
    EXPECT_EQ(posted, ++expected);
    // The form sits in a plain host window here, not in a dock, so Escape must neither post nor
    // hide it.
    qbtest::SendKey(Control(757), Qt::Key_Escape);
    EXPECT_EQ(posted, expected);
    EXPECT_TRUE(widget->isVisible());
}

// The outer two groups are always open and cannot be folded; only the middle one has a caption and
// can be expanded. The count is asserted first because the loop fetches groups by index.
TEST_F(SearchForm, TheMediaGroupStartsFoldedAndTheOthersHaveNoCaption)
{
    XTPExt::CTaskPanel* panel = form->GetTaskPanel();
    ASSERT_EQ(panel->GetGroupCount(), 3u);
    const struct {
        bool caption;
        bool expandable;
        bool expanded;
    } expected[] = {{false, false, true}, {true, true, false}, {false, false, true}};
    for (std::size_t i = 0; i < 3; ++i) {
        XTPExt::CTaskPanelGroup* group = panel->GetGroup(i);
        EXPECT_EQ(group->IsCaptionVisible(), expected[i].caption) << i;
        EXPECT_EQ(group->IsExpandable(), expected[i].expandable) << i;
        EXPECT_EQ(group->IsExpanded(), expected[i].expanded) << i;
    }
    EXPECT_EQ(panel->GetGroup(1)->GetCaption(), QStringLiteral("Music"));
    // The cast makes both sides the same interface pointer, so their addresses can be compared
    // even if the interface does not lie at the start of the object.
    EXPECT_EQ(QBUI::QuerySearchFormView(form).get(),
              static_cast<QBUI::CSearchFormViewI*>(form.get()));

    form->Initialise(Catalog());
    Control(757)->setText(QStringLiteral("holiday"));
    // From here on only the picture is prepared. The group is opened so that its filled field can
    // be seen.
    panel->GetGroup(1)->SetExpanded(true);
    Control(760)->setText(QStringLiteral("Miles"));
    QApplication::processEvents();
    qbtest::SaveScreenshot(widget, "search_form");
}

// The look is read from a property of the panel. A base, Office, base sequence shows that a look
// is applied and also taken back, style sheet included.
TEST_F(SearchForm, TheThemeChangeMessageGivesThePanelTheNewLook)
{
    QBUI::CAppThemeInfoBase base;
    QBUI::CAppThemeInfoOffice2007 office;
    XTPExt::CTaskPanel* panel = form->GetTaskPanel();
    const auto look = [panel] { return panel->property(QBUI::kThemeLookProperty); };
    const auto send = [this](unsigned message) {
        QBUI::CWndMessageEvent event(message);
        QApplication::sendEvent(widget, &event);
    };
    EXPECT_FALSE(look().isValid()) << "no theme yet";
    theme = &base;
    send(QBUI::CMainFrame::kMsgThemeChanged);
    ASSERT_TRUE(look().isValid());
    const int baseLook = look().toInt();

    // The theme is read again only when the message comes.
    theme = &office;
    // The next message number, sent with the other theme already in place: the look must stay,
    // which shows that the form does not react to just any message.
    send(QBUI::CMainFrame::kMsgThemeChanged + 1);
    EXPECT_EQ(look().toInt(), baseLook) << "another message";
    send(QBUI::CMainFrame::kMsgThemeChanged);
    EXPECT_EQ(look().toInt(), QBUI::kLookOffice2007Own);
    EXPECT_FALSE(panel->styleSheet().isEmpty());

    theme = &base;
    send(QBUI::CMainFrame::kMsgThemeChanged);
    EXPECT_EQ(look().toInt(), baseLook);
    EXPECT_TRUE(panel->styleSheet().isEmpty());
}

// Whatever the theme, the controls of the form are drawn by the style: the indicators of the
// check box and the radio buttons and the field of the limit are never filled black (a look
// given to the panel must not reach its controls).
TEST_F(SearchForm, UnderEachThemeTheControlsAreDrawnByTheStyle)
{
    // The themes are set one after the other on the same form, so the second round also covers a
    // change from one look to another.
    QBUI::CAppThemeInfoBase base;
    QBUI::CAppThemeInfoOffice2007 office;
    auto* reuse = Control<QCheckBox>(CVQDlgISSearchStart::kCtlReuse);
    auto* limit = Control<QComboBox>(CVQDlgISSearchStart::kCtlLimit);
    ASSERT_TRUE(reuse && limit);
    std::vector<QRadioButton*> radios;
    for (int id : {CVQDlgISSearchStart::kCtlFieldsAll, CVQDlgISSearchStart::kCtlFieldsAny,
                   CVQDlgISSearchStart::kCtlTermsAll, CVQDlgISSearchStart::kCtlTermsAny})
        radios.push_back(Control<QRadioButton>(id));
    // Counts lookups that gave null, since the buttons are dereferenced below.
    ASSERT_EQ(std::count(radios.begin(), radios.end(), nullptr), 0);
    // The cast gives both list entries one type; with two pointer types the loop could not deduce
    // its list.
    for (QBUI::CAppThemeInfoBase* shown : {&base, static_cast<QBUI::CAppThemeInfoBase*>(&office)}) {
        SCOPED_TRACE(shown == &base ? "base theme" : "Office 2007 theme");
        theme = shown;
        QBUI::CWndMessageEvent event(QBUI::CMainFrame::kMsgThemeChanged);
        QApplication::sendEvent(widget, &event);
        QApplication::processEvents();
        // Taken after the events are processed, so repaints caused by the message are already in
        // the picture.
        const QImage image = widget->grab().toImage();
        // The middle of a control's part, in the form's pixels.
        const auto colourAt = [&](QWidget* control, const QRect& part) {
            // The part is mapped to the form and scaled to the picture's pixels: at a ratio of 2
            // the point 10, 8 is read at 20, 16.
            return image.pixelColor(control->mapTo(widget, part.center()) * image.devicePixelRatio());
        };
        // All three channels must be below 48, so a dark but clearly coloured pixel such as 0, 0,
        // 120 is not taken for black.
        const auto black = [](const QColor& c) { return c.red() < 48 && c.green() < 48 && c.blue() < 48; };
        QStyleOptionButton option;
        option.initFrom(reuse);
        EXPECT_FALSE(black(colourAt(reuse, reuse->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, reuse))))
            << "check box";
        for (QRadioButton* radio : radios) {
            option.initFrom(radio);
            EXPECT_FALSE(black(colourAt(radio, radio->style()->subElementRect(QStyle::SE_RadioButtonIndicator, &option, radio))))
                << radio->text().toStdString();
        }
        // Leaves out 4 pixels of frame and, on the right, a width equal to the height for the
        // arrow. In a box of 100 by 24 the pixel read is at 39, 11.
        EXPECT_FALSE(black(colourAt(limit, limit->rect().adjusted(4, 4, -limit->height(), -4)))) << "limit";
        if (shown == &office)
            qbtest::SaveScreenshot(widget, "search_form_office_theme");
    }
}

} // namespace
