/*
 * Builds the popup's controls and carries their values to and from the catalogue-search model.
 * ShowPopup copies three values into members that UpdateData(false) puts on the controls, while
 * OnInitDialog reads the limit and the checked fields straight from the model. A user's change
 * runs OnChanged, which refreshes the tooltip and the enabled state and calls ApplyToModel(false);
 * closing runs reject, which calls ApplyToModel(true). Rows of the field list and entries of
 * m_fields share one index, so neither may be reordered alone.
 */
#include "dialogs/search/CVQDlgQuickSearchOptions.h"

#include "app/models/CVQAppModelCatSearchImpl.h"
#include "app/shell/common/VQGuardedCommand.h"
#include "core/errors/VQError.h"
#include "core/log/CRKLog.h"
#include "fulltext/service/CVQSearchEngine.h"
#include "platform/ui/widgets/WidgetIds.h"
#include "uifw/widgets/containers/VQContainerSupport.h"
#include "uifw/widgets/dialogs/VQDialogHelp.h"
#include "uifw/widgets/dialogs/VQDialogTexts.h"
#include "uifw/widgets/lists/CCheckComboBox.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>
#include <QWidget>

#include <cwctype>

namespace {

// The value becomes the button's id in the group, which checkedId() returns and button() looks up.
// The groups also keep the two choices apart: all four radio buttons share one parent, where Qt
// would otherwise let only one of them be checked.
QRadioButton* MakeRadio(const char* text, UINT id, QButtonGroup* group, int value, QWidget* parent)
{
    auto* radio = new QRadioButton(QString::fromUtf8(text), parent);
    QBUI::SetWidgetId(radio, static_cast<int>(id));
    group->addButton(radio, value);
    return radio;
}

// A small button showing the icon of the resources, or the text when the icon is missing.
QPushButton* MakeToolButton(const char* text, UINT iconId, UINT id, QWidget* parent)
{
    auto* button = new QPushButton(parent);
    const QIcon icon = RKUIMFC::LoadViewIcon(iconId);
    if (icon.isNull())
        button->setText(QString::fromUtf8(text));
    else
        button->setIcon(icon);
    // An icon alone gives a screen reader nothing to say, so the text stays as the accessible
    // name.
    button->setAccessibleName(QString::fromUtf8(text));
    QBUI::SetWidgetId(button, static_cast<int>(id));
    // Qt makes push buttons in a dialog auto-default, and Enter could then press this one.
    button->setAutoDefault(false);
    button->setFocusPolicy(Qt::NoFocus);
    // Measured after the text or icon is set, as the hint depends on it; a hint 22 high gives a
    // width of 30.
    button->setFixedWidth(button->sizeHint().height() + 8);
    return button;
}

} // namespace

CVQDlgQuickSearchOptions::CVQDlgQuickSearchOptions(std::shared_ptr<CVQAppModelCatSearchImpl> model,
                                                   std::vector<SField> fields, QWidget* parent)
    : CRKDialog(kTemplateId, parent), m_model(std::move(model)), m_fields(std::move(fields))
{
    // Replaces the window flags as a whole. Done before the window is shown, because changing the
    // flags hides a visible widget.
    setWindowFlags(Qt::Popup);
    // Ids in both groups are 0 and 1, the values of m_searchType and m_termKind, not the model's
    // type numbers; ShowPopup and ApplyToModel translate between them.
    m_typeGroup = new QButtonGroup(this);
    m_kindGroup = new QButtonGroup(this);

    auto* typeBox = new QGroupBox(QStringLiteral("Search for"), this);
    auto* typeLayout = new QVBoxLayout(typeBox);
    typeLayout->addWidget(MakeRadio("&Terms in the fields", kCtlTypeTerms, m_typeGroup, 0, typeBox));
    auto* termsIndent = new QGridLayout;
    termsIndent->setContentsMargins(18, 0, 0, 0);
    termsIndent->addWidget(MakeRadio("&All terms", kCtlTermKind0, m_kindGroup, 0, typeBox), 0, 0);
    termsIndent->addWidget(MakeRadio("A&ny term", kCtlTermKind1, m_kindGroup, 1, typeBox), 0, 1);
    m_fieldList = new XTPExt::CCheckComboBox(typeBox);
    QBUI::SetWidgetId(m_fieldList, static_cast<int>(kCtlFields));
    m_fieldList->setMinimumWidth(220);
    m_checkAll = MakeToolButton("All", kIconCheckAll, kBtnCheckAll, typeBox);
    m_checkAll->setToolTip(QStringLiteral("Check or clear every field"));
    auto* fieldsRow = new QHBoxLayout;
    fieldsRow->addWidget(m_fieldList, 1);
    fieldsRow->addWidget(m_checkAll);
    termsIndent->addLayout(fieldsRow, 1, 0, 1, 2);
    typeLayout->addLayout(termsIndent);
    typeLayout->addWidget(MakeRadio("&Query text", kCtlTypeQuery, m_typeGroup, 1, typeBox));

    m_limit = new QComboBox(this);
    QBUI::SetWidgetId(m_limit, static_cast<int>(kCtlLimit));
    m_reuseBox = new QCheckBox(QStringLiteral("&Reuse the results view"), this);
    QBUI::SetWidgetId(m_reuseBox, static_cast<int>(kCtlReuse));
    m_help = MakeToolButton("?", kIconHelp, kBtnHelp, this);
    m_help->setToolTip(QStringLiteral("Help"));

    auto* limitRow = new QHBoxLayout;
    limitRow->addWidget(new QLabel(QStringLiteral("Show at most"), this));
    limitRow->addWidget(m_limit);
    limitRow->addStretch();
    limitRow->addWidget(m_help);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(typeBox);
    layout->addLayout(limitRow);
    layout->addWidget(m_reuseBox);

    // idClicked, clicked and activated report the user's actions, not setChecked() or
    // setCurrentIndex(), so loading the type, kind, reuse flag and limit does not write to the
    // model halfway through.
    connect(m_typeGroup, &QButtonGroup::idClicked, this, [this] { OnChanged(); });
    connect(m_kindGroup, &QButtonGroup::idClicked, this, [this] { OnChanged(); });
    connect(m_reuseBox, &QCheckBox::clicked, this, [this] { OnChanged(); });
    connect(m_limit, &QComboBox::activated, this, [this] { OnChanged(); });
    connect(m_fieldList, &XTPExt::CCheckComboBox::CheckChanged, this, [this] { OnChanged(); });
    connect(m_checkAll, &QPushButton::clicked, this, [this] {
        m_fieldList->ToggleCheckAll();
        OnChanged();
    });
    connect(m_help, &QPushButton::clicked, this, [] { ShowDialogHelp(kHelpTopic); });
}

CVQDlgQuickSearchOptions::~CVQDlgQuickSearchOptions() = default;

// A field for which GetSearchField returns false is left out, so a place in the result can differ
// from the engine's index. The dialog works with the place in this vector.
std::vector<CVQDlgQuickSearchOptions::SField> CVQDlgQuickSearchOptions::SearchFieldsOf(const CVQSearchEngine& engine)
{
    std::vector<SField> fields;
    for (std::size_t i = 0; i < engine.GetSearchFieldCount(); ++i) {
        SField field;
        if (engine.GetSearchField(i, &field.displayName, nullptr, &field.name))
            fields.push_back(std::move(field));
    }
    return fields;
}

// Edges are left plus width, since QRect::right() lies one pixel short of that. Take a desktop of
// 1920 by 1080 at 0,0 and a popup of 300 by 200: a bar at left 1800 would end it at 2100, so left
// becomes 1620. A bar 30 high at top 40 is above the middle (540) and puts the popup at 70; at top
// 900 the popup starts at 700 and ends where the bar begins.
QPoint CVQDlgQuickSearchOptions::PopupPosition(const QRect& bar, const QSize& popup, const QRect& desktop)
{
    int left = bar.left();
    if (left + popup.width() > desktop.left() + desktop.width())
        left = desktop.left() + desktop.width() - popup.width();
    const bool upperHalf = bar.top() < desktop.top() + desktop.height() / 2;
    const int top = upperHalf ? bar.top() + bar.height() : bar.top() - popup.height();
    return {left, top};
}

// Shows nothing itself: it fills the members that UpdateData(false) later puts on the controls.
// Values are narrowed to 0 or 1, so a search type other than kTypeTerms counts as query text and a
// term kind other than 0 as 1.
void CVQDlgQuickSearchOptions::ShowPopup(QWidget* optionsButton)
{
    m_optionsButton = optionsButton;
    m_reuse = m_model->GetReuseResultView();
    m_searchType = m_model->GetSearchType() == kTypeTerms ? 0 : 1;
    m_termKind = m_model->GetTermSearchKind() != 0 ? 1 : 0;
}

// Without a button, or for one without a parent, the popup is shown but not moved. The button is
// remembered again so that reject() repaints the current one.
void CVQDlgQuickSearchOptions::PlaceAndShow(QWidget* optionsButton)
{
    m_optionsButton = optionsButton;
    QWidget* bar = optionsButton ? optionsButton->parentWidget() : nullptr;
    // Placed once shown: before, the size lacks the style's margins and the position the
    // window's frame.
    show();
    if (bar) {
        // The bar is converted to global coordinates, those of the screen's geometry and of move()
        // on a window.
        const QRect barRect(bar->mapToGlobal(QPoint(0, 0)), bar->size());
        const QRect desktop = bar->screen() ? bar->screen()->availableGeometry() : barRect;
        move(PopupPosition(barRect, size(), desktop));
    }
    raise();
    activateWindow();
}

// The order matters: rows must exist before CheckFieldsFromText can check them, and the limits
// before one can be selected. The tooltip comes last because it is built from the checks.
void CVQDlgQuickSearchOptions::OnInitDialog()
{
    LocalizeDialogControls(this);
    FillFieldList();
    FillLimits();
    SelectLimitFromModel();
    CRKDialog::OnInitDialog();
    CheckFieldsFromText(m_model->GetTermProperties());
    UpdateFieldsTooltip();
}

// With save the controls go into the members, otherwise the members go onto the controls. The
// model is not touched in either direction.
bool CVQDlgQuickSearchOptions::UpdateData(bool save)
{
    if (save) {
        m_searchType = m_typeGroup->checkedId() == 1 ? 1 : 0;
        m_termKind = m_kindGroup->checkedId() == 1 ? 1 : 0;
        m_reuse = m_reuseBox->isChecked();
    } else {
        m_typeGroup->button(m_searchType)->setChecked(true);
        m_kindGroup->button(m_termKind)->setChecked(true);
        m_reuseBox->setChecked(m_reuse);
        // setChecked() raises no idClicked, so the enabled state has to be brought in line here.
        UpdateTermControls();
    }
    return true;
}

void CVQDlgQuickSearchOptions::FillFieldList()
{
    m_fieldList->clear();
    for (const SField& field : m_fields)
        m_fieldList->AddItem(QString::fromStdWString(field.displayName));
}

void CVQDlgQuickSearchOptions::FillLimits()
{
    m_limit->clear();
    for (const int limit : {50, 100, 500, 1000})
        m_limit->addItem(QString::number(limit), limit);
    m_limit->addItem(QStringLiteral("Unlimited"), kUnlimited);
}

void CVQDlgQuickSearchOptions::SelectLimitFromModel()
{
    // The model keeps "no limit" as the 32-bit pattern of -1.
    const int stored = static_cast<int>(m_model->GetSearchLimit());
    // A stored 100 selects the second entry and -1 the last. For a value not offered, such as 250,
    // findData() gives -1 and the box shows no entry.
    m_limit->setCurrentIndex(m_limit->findData(stored));
}

// Splits at commas and white space and checks the fields whose name matches exactly, case
// included. It clears no check, and names not in m_fields are passed over.
void CVQDlgQuickSearchOptions::CheckFieldsFromText(const std::wstring& text)
{
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = at;
        while (end < text.size() && text[end] != L',' && !std::iswspace(text[end]))
            ++end;
        const std::wstring piece = text.substr(at, end - at);
        // Skips the separator, so the loop moves on even when the piece is empty. In "ab, cd" the
        // pieces are "ab", an empty one between comma and blank, and "cd".
        at = end + 1;
        if (piece.empty())
            continue;
        for (std::size_t i = 0; i < m_fields.size(); ++i) {
            if (m_fields[i].name == piece)
                m_fieldList->SetCheck(static_cast<int>(i), true);
        }
    }
}

// The counterpart of CheckFieldsFromText: names in list order, joined by commas without blanks, or
// an empty text when nothing is checked. A name must hold no comma or white space, or it would be
// split when read back.
std::wstring CVQDlgQuickSearchOptions::StoreCheckedFields() const
{
    std::wstring text;
    for (std::size_t i = 0; i < m_fields.size(); ++i) {
        if (!m_fieldList->GetCheck(static_cast<int>(i)))
            continue;
        if (!text.empty())
            text += L',';
        text += m_fields[i].name;
    }
    return text;
}

void CVQDlgQuickSearchOptions::UpdateFieldsTooltip()
{
    // Every checked field by name, also when all are ("<all>" on the face).
    QStringList names;
    for (std::size_t i = 0; i < m_fields.size(); ++i) {
        if (m_fieldList->GetCheck(static_cast<int>(i)))
            names.push_back(QString::fromStdWString(m_fields[i].displayName));
    }
    m_fieldList->setToolTip(names.isEmpty() ? m_fieldList->Text()
                                            : names.join(XTPExt::CCheckComboBox::ListSeparator(m_fieldList->locale())));
}

// Runs on loading and after each change. No checked type button (id -1) counts as terms, as it
// does in UpdateData.
void CVQDlgQuickSearchOptions::UpdateTermControls()
{
    m_help->setEnabled(IsDialogHelpAvailable());
    const bool terms = m_typeGroup->checkedId() != 1;
    for (QAbstractButton* radio : m_kindGroup->buttons())
        radio->setEnabled(terms);
    m_fieldList->setEnabled(terms);
    m_checkAll->setEnabled(terms);
}

void CVQDlgQuickSearchOptions::OnChanged()
{
    // The closed list shows the checked fields cut short: its tooltip names them all.
    UpdateFieldsTooltip();
    UpdateTermControls();
    ApplyToModel(false);
}

void CVQDlgQuickSearchOptions::ApplyToModel(bool save)
{
    // An error leaves the model as it was.
    QBUI::GuardedCommand(L"CVQDlgQuickSearchOptions::ApplyToModel", [this, save] {
        // Must come first: the next three setters read the members it fills, while the limit and
        // the fields are taken straight from the controls.
        UpdateData(true);
        m_model->SetReuseResultView(m_reuse);
        m_model->SetSearchType(m_searchType == 1 ? kTypeQuery : kTypeTerms);
        m_model->SetTermSearchKind(static_cast<DWORD>(m_termKind));
        // No entry chosen (a stored limit the list does not offer) stores no limit.
        const QVariant limit = m_limit->currentData();
        m_model->SetSearchLimit(static_cast<DWORD>(limit.isValid() ? limit.toInt() : kUnlimited));
        m_model->SetTermProperties(StoreCheckedFields());
        if (save) {
            // A failed save is only logged; the model keeps the new values.
            const HRESULT hr = m_model->SaveToSettings();
            if (FAILED(hr))
                CRKLog::Instance().LogEntry(RKLOG_LEVEL_ERROR, L"CVQDlgQuickSearchOptions: the search options were not saved");
        }
    });
}

void CVQDlgQuickSearchOptions::reject()
{
    // Losing the focus closes a popup through here as well as Escape does.
    CRKDialog::reject();
    // The pointer is a QPointer, so it is null if the toolbar button was destroyed while the popup
    // was open.
    if (m_optionsButton)
        m_optionsButton->update();
    ApplyToModel(true);
}
