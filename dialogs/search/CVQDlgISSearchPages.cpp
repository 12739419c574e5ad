/*
 * Implements the three pages of the search form: the common texts with the categories, the media
 * texts with the genre, and the start page with the search options. The first two collect criteria
 * and call the host's UpdateStartButton as these change, while the host reads them back through
 * GetTexts and GetCategoryIds. The start page instead writes its options into the search model
 * before it asks the host to start. Clearing runs from its button through the host to the pages,
 * not from page to page.
 */
#include "dialogs/search/CVQDlgISSearchPages.h"

#include "app/models/CVQAppModelCatSearchImpl.h"
#include "app/models/CVQAppModelCatalogImpl.h"
#include "app/models/VQAppModels.h"
#include "app/shell/application/CVQApp.h"
#include "app/shell/engine/CVQUIEngine.h"
#include "app/shell/search/CCmdCtrlSearch.h"
#include "core/errors/VQError.h"
#include "core/text/VQGenreList.h"
#include "dialogs/categories/CVQDlgISCtgSelBase.h"
#include "model/categories/CVQISCategoryI.h"
#include "platform/ui/widgets/WidgetIds.h"
#include "uifw/routing/VQHandlerGuard.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

namespace QBUI {

namespace {

// Returns the widget with its own type, so that creating it, numbering it and storing it fit into
// one expression.
template <class W>
W* WithId(W* widget, int id)
{
    QBUI::SetWidgetId(widget, id);
    return widget;
}

// The form layout makes the label the field's buddy, so the letter after "&" in the label becomes
// the shortcut that focuses the field.
QLineEdit* AddTextRow(QFormLayout* layout, const char* label, int id, QWidget* parent)
{
    auto* edit = WithId(new QLineEdit(parent), id);
    layout->addRow(QString::fromUtf8(label), edit);
    return edit;
}

// Both the criteria check and the reading of the fields go through here, so they agree on what
// counts as an empty field.
std::wstring TextOf(const QLineEdit* edit) { return TrimSearchText(edit->text().toStdWString()); }

// A page's form of labelled text fields, each change asking the form to update Start.
template <std::size_t N>
QFormLayout* AddTextRows(QWidget* page, CSearchFormHostI* form, const char* const (&labels)[N],
                         const std::array<int, N>& ids, std::array<QLineEdit*, N>& edits)
{
    // Labels, ids and fields share the one size N, so a label without an id or a field does not
    // compile. They are paired by index, and that index is also the position in the page's
    // GetTexts.
    auto* layout = new QFormLayout(page);
    layout->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    for (std::size_t i = 0; i < N; ++i) {
        edits[i] = AddTextRow(layout, labels[i], ids[i], page);
        // The page is the connection's context, so the connection ends with the page. The form is
        // held as a plain pointer and has to live as long.
        QObject::connect(edits[i], &QLineEdit::textChanged, page, [form] { form->UpdateStartButton(); });
    }
    return layout;
}

template <std::size_t N>
bool AnyText(const std::array<std::wstring, N>& texts)
{
    return std::any_of(texts.begin(), texts.end(), [](const std::wstring& text) { return !text.empty(); });
}

// Offered in this order; the first one is preselected, so a new form starts with a limit of 50.
constexpr int kLimits[] = {50, 100, 500, 1000};

} // namespace

SSearchPagesEnv MakeAppSearchPagesEnv()
{
    SSearchPagesEnv env;
    env.catSearch = GetCatSearchModel;
    env.catalog = [] {
        auto model = FindAppModel<CVQAppModelCatalogImpl>();
        VQVerifyNotNull(model.get());
        return model->GetCatalog();
    };
    // Without an application object the dialog still runs, through its own exec.
    env.runModal = [](QDialog& dialog) {
        const CVQApp* app = GetApp();
        return app ? app->DoModal(dialog) : dialog.exec();
    };
    return env;
}

// The common page.

CVQDlgISSearchCmn::CVQDlgISSearchCmn(CSearchFormHostI* form, SSearchPagesEnv env, QWidget* parent)
    : QWidget(parent), m_form(form), m_env(std::move(env))
{
    QBUI::SetWidgetId(this, kTemplateId);
    constexpr const char* kLabels[] = {"&Name:", "&Description:", "Document &text:", "N&ote:", "&Preview:"};
    QFormLayout* layout = AddTextRows(this, m_form, kLabels, kCtlTexts, m_texts);
    m_list = WithId(new QListWidget(this), kCtlCategories);
    // Room for about four rows plus 8 pixels: with a font height of 16 the list grows to 72 at
    // most, and longer selections scroll.
    m_list->setMaximumHeight(m_list->fontMetrics().height() * 4 + 8);
    auto* choose = WithId(new QPushButton(QStringLiteral("C&ategories..."), this), kCtlChooseCategories);
    choose->setAutoDefault(false);
    connect(choose, &QPushButton::clicked, this, [this] { OnChooseCategories(); });
    layout->addRow(QStringLiteral("Categories:"), m_list);
    auto* chooseRow = new QHBoxLayout;
    chooseRow->addStretch(1);
    chooseRow->addWidget(choose);
    layout->addRow(chooseRow);
}

// Counts the rows of the list and not the collection, so FillCategoryList has to follow every
// change to the categories.
bool CVQDlgISSearchCmn::HasCriteria()
{
    return m_list->count() > 0 || AnyText(GetTexts());
}

void CVQDlgISSearchCmn::ClearCriteria()
{
    for (QLineEdit* edit : m_texts)
        edit->clear();
    m_categories->Clear();
    // Without the refill the old rows would stay and HasCriteria would go on reporting them. The
    // button is not updated here for the categories; the host's ClearAll does that once all pages
    // are empty.
    FillCategoryList();
}

std::array<std::wstring, 5> CVQDlgISSearchCmn::GetTexts() const
{
    std::array<std::wstring, 5> texts;
    for (std::size_t i = 0; i < texts.size(); ++i)
        texts[i] = TextOf(m_texts[i]);
    return texts;
}

std::shared_ptr<CVQISCtgColWeak> CVQDlgISSearchCmn::GetCategories() const
{
    auto copy = std::make_shared<CVQISCtgColWeak>();
    // The collection is walked with a cursor it keeps itself, and a finished walk leaves that
    // cursor at the end. Every walk therefore starts with Reset, even in const methods like this
    // one.
    m_categories->Reset();
    CVQISCategoryPtr category;
    while (m_categories->Next(category))
        copy->Add(category);
    return copy;
}

std::vector<ULONGLONG> CVQDlgISSearchCmn::GetCategoryIds() const
{
    std::vector<ULONGLONG> ids;
    m_categories->Reset();
    CVQISCategoryPtr category;
    while (m_categories->Next(category)) {
        if (category)
            ids.push_back(static_cast<ULONGLONG>(category->GetID()));
    }
    // Sorting has to come first because unique drops only neighbouring duplicates: 7, 3, 7 becomes
    // 3, 7, 7 and then 3, 7.
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    return ids;
}

void CVQDlgISSearchCmn::OnChooseCategories()
{
    RunUserActionGuarded(L"CVQDlgISSearchCmn::OnChooseCategories", [&] {
        VQVerify(static_cast<bool>(m_env.catalog) && static_cast<bool>(m_env.runModal));
        auto catalog = m_env.catalog();
        VQVerifyNotNull(catalog.get());
        // The dialog works on a map made from the current categories, each marked as selected.
        // Until it is accepted the page's own collection stays untouched, so cancelling needs no
        // undoing.
        auto selection = std::make_shared<CtgSelectionMap>();
        m_categories->Reset();
        CVQISCategoryPtr category;
        while (m_categories->Next(category)) {
            if (category)
                (*selection)[category] = svSelected;
        }
        CVQDlgISCtgSelBase dialog(MakeCtgDialogEnv(catalog), selection, this);
        if (m_env.runModal(dialog) != QDialog::Accepted)
            return;
        // The dialog reports differences and not a whole new selection, so they are merged into
        // what the page already holds.
        MergeCategorySelection(*dialog.GetAddedCategories(), *dialog.GetRemovedCategories());
    });
}

// With A and B held, B and C added and A removed, the result is B and C: B is found and not added
// twice. Removals run last, so a category in both collections ends up removed.
void CVQDlgISSearchCmn::MergeCategorySelection(const CVQISCtgColWeak& added, const CVQISCtgColWeak& removed)
{
    // The collections enumerate through a cursor of their own; copies keep the callers' as they are.
    CVQISCtgColWeak add = added;
    CVQISCtgColWeak remove = removed;
    CVQISCategoryPtr category;
    add.Reset();
    while (add.Next(category)) {
        if (category && !m_categories->Contains(category))
            m_categories->Add(category);
    }
    remove.Reset();
    while (remove.Next(category)) {
        if (category)
            m_categories->Remove(category);
    }
    // The list has to be refilled before the button is updated, because HasCriteria looks at the
    // list's rows.
    FillCategoryList();
    m_form->UpdateStartButton();
}

void CVQDlgISSearchCmn::FillCategoryList()
{
    m_list->clear();
    m_categories->Reset();
    CVQISCategoryPtr category;
    while (m_categories->Next(category)) {
        if (category)
            m_list->addItem(QString::fromStdWString(category->GetPath()));
    }
}

// The media page.

CVQDlgISSearchMusic::CVQDlgISSearchMusic(CSearchFormHostI* form, QWidget* parent) : QWidget(parent), m_form(form)
{
    QBUI::SetWidgetId(this, kTemplateId);
    constexpr const char* kLabels[] = {"&Title:", "A&rtist:", "Al&bum:", "&Year:", "Co&mment:"};
    QFormLayout* layout = AddTextRows(this, m_form, kLabels, kCtlTexts, m_texts);
    m_genre = WithId(new QComboBox(this), kCtlGenre);
    m_genre->setEditable(true);
    // The user may type a genre that is not in the list; it is used for the search but not added
    // to the entries.
    m_genre->setInsertPolicy(QComboBox::NoInsert);
    // The longest genre name would set the width of the whole form.
    m_genre->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_genre->setMinimumContentsLength(8);
    std::vector<std::wstring> genres;
    GetGenreList(genres);
    for (const std::wstring& genre : genres)
        m_genre->addItem(QString::fromStdWString(genre));
    // Filling an empty combo box selects its first entry, which would look like a chosen genre.
    // The selection and the text are cleared before the signals are connected, so m_genreText
    // stays empty too.
    m_genre->setCurrentIndex(-1);
    m_genre->setEditText(QString());
    layout->addRow(QStringLiteral("&Genre:"), m_genre);
    // The text is kept in m_genreText, which is what GetTexts reads, so it has to be stored before
    // the form is asked to update Start.
    connect(m_genre, &QComboBox::editTextChanged, this, [this](const QString& text) {
        m_genreText = text.toStdWString();
        m_form->UpdateStartButton();
    });
    // A picked entry counts at once, by its own text.
    connect(m_genre, &QComboBox::activated, this, [this](int index) {
        m_genreText = m_genre->itemText(index).toStdWString();
        m_form->UpdateStartButton();
    });
}

bool CVQDlgISSearchMusic::HasCriteria()
{
    return AnyText(GetTexts());
}

void CVQDlgISSearchMusic::ClearCriteria()
{
    for (QLineEdit* edit : m_texts)
        edit->clear();
    m_genre->setCurrentIndex(-1);
    m_genre->setEditText(QString());
    // Cleared by hand so that the stored genre is gone whether or not the lines above caused a
    // text change signal.
    m_genreText.clear();
}

// Positions 0 to 4 are the text fields in label order and position 5 is the genre. Readers depend
// on that order, and HasCriteria covers the genre through it.
std::array<std::wstring, 6> CVQDlgISSearchMusic::GetTexts() const
{
    std::array<std::wstring, 6> texts;
    for (std::size_t i = 0; i < m_texts.size(); ++i)
        texts[i] = TextOf(m_texts[i]);
    texts[5] = TrimSearchText(m_genreText);
    return texts;
}

// The start page.

CVQDlgISSearchStart::CVQDlgISSearchStart(CSearchFormHostI* form, SSearchPagesEnv env, QWidget* parent)
    : QWidget(parent), m_form(form), m_env(std::move(env))
{
    QBUI::SetWidgetId(this, kTemplateId);
    auto* layout = new QVBoxLayout(this);
    m_start = WithId(new QPushButton(QStringLiteral("&Search"), this), kCtlStart);
    auto* clear = WithId(new QPushButton(QStringLiteral("C&lear"), this), kCtlClear);
    m_start->setAutoDefault(false);
    clear->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_start, 1);
    buttons->addWidget(clear);
    layout->addLayout(buttons);

    m_reuse = WithId(new QCheckBox(QStringLiteral("&Reuse the results view"), this), kCtlReuse);
    // A starting value only; UpdateReuse replaces it with the model's setting when a search is
    // started by the button.
    m_reuse->setChecked(true);
    layout->addWidget(m_reuse);

    auto* limitRow = new QHBoxLayout;
    auto* limitLabel = new QLabel(QStringLiteral("&Limit:"), this);
    limitRow->addWidget(limitLabel);
    m_limit = WithId(new QComboBox(this), kCtlLimit);
    limitLabel->setBuddy(m_limit);
    // Each entry carries its number as data, and that data is what goes to the model. The text is
    // for display, which lets "Unlimited" carry kUnlimited.
    for (int limit : kLimits)
        m_limit->addItem(QString::number(limit), limit);
    m_limit->addItem(QStringLiteral("Unlimited"), kUnlimited);
    m_limit->setCurrentIndex(0);
    limitRow->addWidget(m_limit, 1);
    layout->addLayout(limitRow);

    // Builds one box with two exclusive choices. Their group ids 0 and 1 are the values
    // ApplyOptionsToModel hands to the model, so the first choice has to stay the "all" one. One
    // of the two is checked from the start, so checkedId does not return -1.
    auto makeGroup = [this, layout](const char* title, const char* first, int firstId, const char* second,
                                    int secondId) {
        auto* box = new QGroupBox(QString::fromUtf8(title), this);
        auto* boxLayout = new QVBoxLayout(box);
        auto* group = new QButtonGroup(this);
        auto* a = WithId(new QRadioButton(QString::fromUtf8(first), box), firstId);
        auto* b = WithId(new QRadioButton(QString::fromUtf8(second), box), secondId);
        group->addButton(a, 0);
        group->addButton(b, 1);
        a->setChecked(true);
        boxLayout->addWidget(a);
        boxLayout->addWidget(b);
        layout->addWidget(box);
        // The signal comes from clicks alone, so checking a button in code does not write to the
        // model.
        connect(group, &QButtonGroup::idClicked, this, [this] { ApplyOptionsToModel(false); });
        return group;
    };
    m_fieldKind = makeGroup("Fields", "Match a&ll fields", kCtlFieldsAll, "Match an&y field", kCtlFieldsAny);
    m_termKind = makeGroup("Words", "All &words", kCtlTermsAll, "Any w&ord", kCtlTermsAny);
    layout->addStretch(1);

    connect(m_start, &QPushButton::clicked, this, [this] {
        // The order matters. The reuse flag is first fetched from the model, since the next call
        // writes the box back: with the box ticked and the model at false, the box is unticked and
        // false is kept. The search comes last, so that it finds the options already in the model.
        UpdateReuse();
        ApplyOptionsToModel(false);
        m_form->StartSearch();
    });
    connect(clear, &QPushButton::clicked, this, [this] { m_form->ClearAll(); });
    // Listens to clicked and not toggled, so the setChecked in UpdateReuse does not come back here
    // as a user's choice.
    connect(m_reuse, &QCheckBox::clicked, this, [this](bool checked) {
        RunUserActionGuarded(L"CVQDlgISSearchStart::OnReuseClicked", [&] {
            VQVerify(static_cast<bool>(m_env.catSearch));
            if (auto model = m_env.catSearch())
                model->SetReuseResultView(checked);
        });
    });
    connect(m_limit, &QComboBox::activated, this, [this] { ApplyOptionsToModel(false); });
}

// The one place where the page reads from the model. If there is no model, the box keeps its
// state.
void CVQDlgISSearchStart::UpdateReuse()
{
    RunHandlerGuarded(L"CVQDlgISSearchStart::UpdateReuse", [&] {
        VQVerify(static_cast<bool>(m_env.catSearch));
        if (auto model = m_env.catSearch())
            m_reuse->setChecked(model->GetReuseResultView());
    });
}

// Writes all four options on each call, whichever control changed. Here a missing model is an
// error, unlike in UpdateReuse. The calls on this page pass false, so they change the model
// without saving it to the settings.
void CVQDlgISSearchStart::ApplyOptionsToModel(bool save)
{
    RunUserActionGuarded(L"CVQDlgISSearchStart::ApplyOptionsToModel", [&] {
        VQVerify(static_cast<bool>(m_env.catSearch));
        auto model = m_env.catSearch();
        VQVerifyNotNull(model.get());
        model->SetReuseResultView(m_reuse->isChecked());
        model->SetFieldSearchKind(static_cast<DWORD>(m_fieldKind->checkedId()));
        model->SetTermSearchKind(static_cast<DWORD>(m_termKind->checkedId()));
        // Takes the number stored with the entry: picking the second row passes 100, not the row's
        // index 1.
        model->SetSearchLimit(static_cast<DWORD>(m_limit->currentData().toInt()));
        if (save)
            model->SaveToSettings();
    });
}

} // namespace QBUI
