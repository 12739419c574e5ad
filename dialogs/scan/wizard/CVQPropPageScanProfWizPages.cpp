/*
 * Puts a scan profile's settings before the user as wizard pages that share one profile object.
 * The three middle pages refresh their check boxes from it in OnSetActive and store them in
 * OnWizardLeave, so an answer given on one page is already in the profile when a later one opens.
 * The level chosen on the first page stays in its radio buttons, and the formats and review pages
 * read it from there. OnInitDialog runs the one-time work: texts, header and the list of document
 * types. Drivers and services missing from the profile raise errors that are caught here, so their
 * settings are passed over.
 */
#include "dialogs/scan/wizard/CVQPropPageScanProfWizPages.h"

#include "core/archive/VQPropSetHelpers.h"
#include "core/errors/VQError.h"
#include "core/resources/VQResources.h"
#include "fulltext/extract/IFilterListFile.h"
#include "platform/ui/widgets/WidgetIds.h"
#include "uifw/widgets/dialogs/CRKPropertySheet.h"
#include "uifw/widgets/dialogs/VQDialogTexts.h"
#include "uifw/widgets/markup/CMarkupPane.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <QWizardPage>

#include <set>

namespace QBUI {

namespace {

constexpr UINT kIdsWizardTitle = 1928;
constexpr UINT kFirstSubtitle = 1929;
constexpr UINT kMarkupFilesOnly = 1929;
constexpr UINT kMarkupMore = 1930;
// The same object can be on in the default list and off in this one, which is why some services
// have two rows in kServiceChecks.
constexpr const wchar_t* kArchiveSpace = L"ISPDSpace7Z";

QString UIText(UINT id)
{
    std::wstring text;
    LoadResString(id, text);
    return QString::fromStdWString(text);
}

// The box gets no text here; the base OnInitDialog fills in the control texts later through
// LocalizeDialogControls.
QCheckBox* MakeCheck(QWidget* parent, QLayout* layout, int id)
{
    auto* check = new QCheckBox(parent);
    QBUI::SetWidgetId(check, id);
    layout->addWidget(check);
    return check;
}

void SetAllChecked(QListWidget* list, bool checked)
{
    for (int i = 0; i < list->count(); ++i)
        list->item(i)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

QPushButton* MakeWizButton(QWidget* parent, QLayout* layout, int id)
{
    auto* button = new QPushButton(parent);
    QBUI::SetWidgetId(button, id);
    layout->addWidget(button);
    return button;
}

// The box shows whether the object takes part; one for an object this program lacks is off
// and disabled.
void ShowObjectState(QCheckBox* box, VQScan::CProfile& profile, const wchar_t* object, std::wstring_view space)
{
    // Starts as false so that a box whose object is missing ends up unticked as well as disabled.
    bool enabled = false;
    try {
        enabled = ProfWiz::IsObjectEnabled(profile, object, space);
    } catch (const CVQError&) {
        box->setEnabled(false);
    }
    // setChecked() emits toggled only when the state changes, so pages with dependent controls
    // call UpdateEnabling themselves afterwards.
    box->setChecked(enabled);
}

// A list of check-box rows with its Tick All and Clear All buttons below.
void AddTypeList(QWidget* page, QVBoxLayout* layout, int listId, int checkAllId, int clearAllId, QListWidget*& list,
                 QPushButton*& checkAll, QPushButton*& clearAll)
{
    // The three pointers are references to the page's members and are set here. The lambdas below
    // copy the value list has at that moment, so it must be created before they are connected.
    // With page as the context object, the connections end when the page is destroyed.
    list = new QListWidget(page);
    QBUI::SetWidgetId(list, listId);
    layout->addWidget(list, 1);
    auto* buttons = new QHBoxLayout;
    checkAll = MakeWizButton(page, buttons, checkAllId);
    clearAll = MakeWizButton(page, buttons, clearAllId);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    QObject::connect(checkAll, &QPushButton::clicked, page, [list] { SetAllChecked(list, true); });
    QObject::connect(clearAll, &QPushButton::clicked, page, [list] { SetAllChecked(list, false); });
}

// The wizard's header over the page: the wizard's title and the page's question.
void SetWizardHeader(QWidget* page, UINT templateId)
{
    // The header is set just when the page's direct parent is a QWizardPage; under another parent
    // nothing happens.
    if (auto* host = qobject_cast<QWizardPage*>(page->parentWidget())) {
        host->setTitle(UIText(kIdsWizardTitle));
        // The subtitle follows from the distance between template ids: kPageItemKinds gives 1929,
        // the template id after it 1930. Page ids and subtitle strings must therefore keep the
        // same order and spacing.
        host->setSubTitle(UIText(kFirstSubtitle + (templateId - ProfWiz::kPageItemKinds)));
    }
}

std::vector<bool> CheckStates(const QListWidget* list)
{
    // The result is in row order, so it fits a source list only while the rows stay in the order
    // in which they were added.
    std::vector<bool> states;
    for (int i = 0; i < list->count(); ++i)
        states.push_back(list->item(i)->checkState() == Qt::Checked);
    return states;
}

QListWidgetItem* AddCheckRow(QListWidget* list, const QString& text, int index, bool checked)
{
    auto* item = new QListWidgetItem(text, list);
    // The index ties the row to its source element whatever its position in the list; the
    // full-text page reads it back when it is left.
    item->setData(Qt::UserRole, index);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    return item;
}

struct SServiceCheck {
    const wchar_t* object;
    const wchar_t* space; // empty: the default list
};
// The position in this table fixes the widget id, kIdFirstCheck + i, so the seven rows use 1915 to
// 1921. Moving a row would put a service under another box's id.
constexpr SServiceCheck kServiceChecks[] = {
    {L"SS_DescRtrv", L""},         {L"SS_DescRtrv", kArchiveSpace},         {L"ISPreviewCrtImg", L""},
    {L"ISPreviewCrtImg", kArchiveSpace}, {L"ISPreviewCrtDSVideo", L""},    {L"ISPreviewCrtPT", L""},
    {L"ISPreviewCrtPT", kArchiveSpace},
};

} // namespace

CVQPropPageScanProfWizBase::CVQPropPageScanProfWizBase(std::shared_ptr<VQScan::CProfile> profile, UINT templateId)
    : CRKPropertyPage(templateId), m_profile(std::move(profile))
{
    // Profile() dereferences the pointer without a test, so a null one has to be caught here.
    VQVerifyNotNull(m_profile);
}

void CVQPropPageScanProfWizBase::OnInitDialog()
{
    LocalizeDialogControls(this);
    SetCaptionFromTemplate(this, GetTemplateId());
    SetWizardHeader(this, GetTemplateId());
}

CVQPropPageScanProfWizISPDLevel::CVQPropPageScanProfWizISPDLevel(std::shared_ptr<VQScan::CProfile> profile)
    : CVQPropPageScanProfWizBase(std::move(profile), ProfWiz::kPageItemKinds), m_levels(new QButtonGroup(this))
{
    auto* layout = new QVBoxLayout(this);
    // The group id equals the level, 0 to 2, so checkedId() can be returned as the level directly.
    for (int level = 0; level < 3; ++level) {
        auto* button = new QRadioButton(this);
        QBUI::SetWidgetId(button, kIdFirstLevel + level);
        m_levels->addButton(button, level);
        layout->addWidget(button);
    }
    layout->addStretch(1);
    // Gives the wizard a level from the start, as GetWizardNextPage may ask before the user has
    // clicked.
    SetLevel(1);
}

int CVQPropPageScanProfWizISPDLevel::GetLevel() const
{
    const int level = m_levels->checkedId();
    // With no button checked checkedId() is -1, which counts as level 0.
    return level < 0 ? 0 : level;
}

void CVQPropPageScanProfWizISPDLevel::SetLevel(int level)
{
    // A level without a button is ignored and the present choice stays.
    if (QAbstractButton* button = m_levels->button(level))
        button->setChecked(true);
}

bool CVQPropPageScanProfWizISPDLevel::OnWizardLeave(bool forward)
{
    try {
        // The level is applied again at each Next, also when the user has come back and chosen
        // another one.
        if (forward)
            ProfWiz::ApplyItemKindsLevel(Profile(), GetLevel());
    } catch (const CVQError&) {
        // The pools could not be read: the lists stay as they were.
    }
    return true;
}

CVQPropPageScanProfWizISPDSettings::CVQPropPageScanProfWizISPDSettings(std::shared_ptr<VQScan::CProfile> profile,
                                                                       const CVQPropPageScanProfWizISPDLevel& level)
    : CVQPropPageScanProfWizBase(std::move(profile), ProfWiz::kPageFormats), m_level(level)
{
    auto* layout = new QVBoxLayout(this);
    m_images = MakeCheck(this, layout, kIdImages);
    m_mp3 = MakeCheck(this, layout, kIdMp3);
    m_video = MakeCheck(this, layout, kIdVideo);
    m_archives = MakeCheck(this, layout, kIdArchives);
    AddTypeList(this, layout, kIdArchiveTypes, kIdCheckAll, kIdClearAll, m_types, m_checkAll, m_clearAll);

    // Row i stands for archive type i. OnSetActive and CheckStates rely on that, so this list must
    // not be sorted or filtered. The rows start unticked and get their real state in OnSetActive.
    const std::vector<ProfWiz::SArchiveType>& types = ProfWiz::ArchiveTypes();
    for (std::size_t i = 0; i < types.size(); ++i)
        AddCheckRow(m_types, QStringLiteral(" %1 (%2)").arg(QString::fromWCharArray(types[i].format), QString::fromWCharArray(types[i].extension)),
                    static_cast<int>(i), false);
    connect(m_archives, &QCheckBox::toggled, this, [this] { UpdateEnabling(); });
}

bool CVQPropPageScanProfWizISPDSettings::OnSetActive()
{
    const bool active = CVQPropPageScanProfWizBase::OnSetActive();
    VQScan::CProfile& profile = Profile();
    ShowObjectState(m_images, profile, L"DrvImg", {});
    ShowObjectState(m_mp3, profile, L"DrvMp3", {});
    ShowObjectState(m_video, profile, L"DrvDSVid", {});
    ShowObjectState(m_archives, profile, L"7Z", {});
    // FindServiceEntry takes no space argument, so the default list is selected first.
    profile.SelectSpace({});
    VQScan::SServiceEntry entry;
    std::wstring extensions;
    // Option 1 of the entry holds the extensions. A null pointer tells CheckedArchiveTypes that no
    // list is stored, which is not the same as a stored list that is empty.
    const bool stored = profile.FindServiceEntry(L"7Z", entry) && GetPropString(entry.options, 1, extensions);
    const std::vector<bool> checked = ProfWiz::CheckedArchiveTypes(stored ? &extensions : nullptr);
    for (int i = 0; i < m_types->count(); ++i)
        m_types->item(i)->setCheckState(checked[static_cast<std::size_t>(i)] ? Qt::Checked : Qt::Unchecked);
    // Needed even with the toggled connection: if the archives box kept its state, no signal came.
    UpdateEnabling();
    return active;
}

void CVQPropPageScanProfWizISPDSettings::UpdateEnabling()
{
    // Greys the list without touching its ticks, so switching archives off and on again brings
    // back the same choice.
    const bool archives = m_archives->isChecked();
    m_types->setEnabled(archives);
    m_checkAll->setEnabled(archives);
    m_clearAll->setEnabled(archives);
}

// The direction is ignored: Back stores the answers just as Next does, and OnSetActive finds them
// on return.
bool CVQPropPageScanProfWizISPDSettings::OnWizardLeave(bool)
{
    VQScan::CProfile& profile = Profile();
    ProfWiz::SetObjectEnabled(profile, L"DrvImg", {}, m_images->isChecked());
    ProfWiz::SetObjectEnabled(profile, L"DrvMp3", {}, m_mp3->isChecked());
    ProfWiz::SetObjectEnabled(profile, L"DrvDSVid", {}, m_video->isChecked());
    ProfWiz::SetObjectEnabled(profile, L"7Z", {}, m_archives->isChecked());
    // This driver has no box of its own and follows the archives box.
    ProfWiz::SetObjectEnabled(profile, L"DrvCHM", {}, m_archives->isChecked());
    try {
        // Writes the option that OnSetActive reads. The ticks are kept even when archives are off.
        ProfWiz::SetObjectOption(profile, L"7Z", {}, 1, ProfWiz::ArchiveExtensionList(CheckStates(m_types)));
    } catch (const CVQError&) {
        // The archive driver is not registered: there is no list to keep.
    }
    return true;
}

CVQPropPageScanProfWizScanServices::CVQPropPageScanProfWizScanServices(std::shared_ptr<VQScan::CProfile> profile)
    : CVQPropPageScanProfWizBase(std::move(profile), ProfWiz::kPageServices)
{
    auto* layout = new QVBoxLayout(this);
    for (std::size_t i = 0; i < std::size(kServiceChecks); ++i)
        m_checks.push_back(MakeCheck(this, layout, kIdFirstCheck + static_cast<int>(i)));
    layout->addStretch(1);
}

bool CVQPropPageScanProfWizScanServices::OnSetActive()
{
    const bool active = CVQPropPageScanProfWizBase::OnSetActive();
    // Box i belongs to row i of kServiceChecks, here and in OnWizardLeave; the constructor creates
    // one box for each row.
    for (std::size_t i = 0; i < m_checks.size(); ++i)
        ShowObjectState(m_checks[i], Profile(), kServiceChecks[i].object, kServiceChecks[i].space);
    return active;
}

bool CVQPropPageScanProfWizScanServices::OnWizardLeave(bool)
{
    for (std::size_t i = 0; i < m_checks.size(); ++i)
        ProfWiz::SetObjectEnabled(Profile(), kServiceChecks[i].object, kServiceChecks[i].space, m_checks[i]->isChecked());
    return true;
}

CVQPropPageScanProfWizFTIdx::CVQPropPageScanProfWizFTIdx(std::shared_ptr<VQScan::CProfile> profile,
                                                         FilterListLoader loader)
    : CVQPropPageScanProfWizBase(std::move(profile), ProfWiz::kPageFullText), m_loader(std::move(loader))
{
    // An empty std::function tests as false, so a caller that passes no loader gets the installed
    // filters.
    if (!m_loader)
        m_loader = [](std::vector<SIFilterInfo>& filters) { BuildIFilterList(filters); };
    auto* layout = new QVBoxLayout(this);
    m_documents = MakeCheck(this, layout, kIdDocuments);
    m_inArchives = MakeCheck(this, layout, kIdInArchives);
    AddTypeList(this, layout, kIdTypes, kIdCheckAll, kIdClearAll, m_types, m_checkAll, m_clearAll);
    connect(m_documents, &QCheckBox::toggled, this, [this] { UpdateEnabling(); });
}

void CVQPropPageScanProfWizFTIdx::OnInitDialog()
{
    // The list is filled once here and not in OnSetActive, so the user's ticks survive going back
    // and forth between pages.
    CVQPropPageScanProfWizBase::OnInitDialog();
    std::vector<SIFilterInfo> filters;
    // Override cursors are stacked and each needs its own restore; catching the error inside lets
    // the restore below be reached.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        m_loader(filters);
    } catch (const CVQError&) {
        // Drops records loaded before the error, so the list is either complete or empty.
        filters.clear();
    }
    QGuiApplication::restoreOverrideCursor();
    std::set<std::wstring> seen;
    m_extensions.clear();
    m_types->clear();
    for (const SIFilterInfo& filter : filters) {
        // Keys are compared exactly and the first one wins: ".doc", "", ".doc", ".txt" give two
        // rows, ".doc" with index 0 and ".txt" with index 1.
        if (filter.key.empty() || !seen.insert(filter.key).second)
            continue;
        // The size before the push is the index that the extension is about to get, so row data
        // and m_extensions match.
        AddCheckRow(m_types, QString::fromStdWString(filter.key), static_cast<int>(m_extensions.size()), true);
        m_extensions.push_back(filter.key);
    }
    UpdateEnabling();
}

bool CVQPropPageScanProfWizFTIdx::OnSetActive()
{
    const bool active = CVQPropPageScanProfWizBase::OnSetActive();
    // Just the two boxes are read from the profile; the ticks in the type list stay as the user
    // left them.
    ShowObjectState(m_documents, Profile(), L"SS_ISFTIndex", {});
    ShowObjectState(m_inArchives, Profile(), L"SS_ISFTIndex", kArchiveSpace);
    UpdateEnabling();
    return active;
}

void CVQPropPageScanProfWizFTIdx::UpdateEnabling()
{
    const bool documents = m_documents->isChecked();
    // Without documents there is nothing to index in archives either, so that box is greyed along
    // with the list.
    for (QWidget* control : std::initializer_list<QWidget*>{m_types, m_inArchives, m_checkAll, m_clearAll})
        control->setEnabled(documents);
}

bool CVQPropPageScanProfWizFTIdx::OnWizardLeave(bool)
{
    VQScan::CProfile& profile = Profile();
    ProfWiz::SetObjectEnabled(profile, L"SS_ISFTIndex", {}, m_documents->isChecked());
    ProfWiz::SetObjectEnabled(profile, L"SS_ISFTIndex", kArchiveSpace, m_inArchives->isChecked());
    // Filled through the index stored in each row rather than the row number, so checked runs
    // parallel to m_extensions as DocumentMasks receives them.
    std::vector<bool> checked(m_extensions.size(), false);
    for (int i = 0; i < m_types->count(); ++i)
        checked[static_cast<std::size_t>(m_types->item(i)->data(Qt::UserRole).toInt())] =
            m_types->item(i)->checkState() == Qt::Checked;
    const std::wstring masks = ProfWiz::DocumentMasks(m_extensions, checked);
    try {
        // The page has one type list for both cases, so the default list and the archive list get
        // the same masks.
        ProfWiz::SetObjectOption(profile, L"FTDocRdrFactIFlt", {}, 1, masks);
        ProfWiz::SetObjectOption(profile, L"FTDocRdrFactIFlt", kArchiveSpace, 1, masks);
    } catch (const CVQError&) {
        // The document-filter reader is not registered: there are no masks to keep.
    }
    return true;
}

CVQPropPageScanProfWizFinalReview::CVQPropPageScanProfWizFinalReview(std::shared_ptr<VQScan::CProfile> profile,
                                                                     const CVQPropPageScanProfWizISPDLevel& level)
    : CVQPropPageScanProfWizBase(std::move(profile), ProfWiz::kPageReview), m_level(level)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_pane = new XTPExt::CMarkupPane(this);
    QBUI::SetWidgetId(m_pane, 1);
    layout->addWidget(m_pane);
}

void CVQPropPageScanProfWizFinalReview::OnInitDialog()
{
    // Repeats the base's steps except LocalizeDialogControls: the page's one control is the markup
    // pane, which gets its content in OnSetActive.
    SetCaptionFromTemplate(this, GetTemplateId());
    SetWizardHeader(this, GetTemplateId());
}

bool CVQPropPageScanProfWizFinalReview::OnSetActive()
{
    const bool active = CVQPropPageScanProfWizBase::OnSetActive();
    try {
        // Chosen at each activation because the user may have gone back and changed the level.
        // Level 0 shows the files-only text, levels 1 and 2 the other.
        m_pane->LoadMarkup(m_level.GetLevel() == 0 ? kMarkupFilesOnly : kMarkupMore);
    } catch (const CVQRCError&) {
        // The page stays empty.
    }
    return active;
}

void AddScanProfileWizardPages(CRKPropertySheet& sheet, const std::shared_ptr<VQScan::CProfile>& wizardProfile,
                               CVQPropPageScanProfWizFTIdx::FilterListLoader loader)
{
    // Created first because the formats and review pages keep a reference to it; it has to live as
    // long as they do.
    auto* level = new CVQPropPageScanProfWizISPDLevel(wizardProfile);
    sheet.AddPage(level);
    sheet.AddPage(new CVQPropPageScanProfWizISPDSettings(wizardProfile, *level));
    sheet.AddPage(new CVQPropPageScanProfWizScanServices(wizardProfile));
    sheet.AddPage(new CVQPropPageScanProfWizFTIdx(wizardProfile, std::move(loader)));
    sheet.AddPage(new CVQPropPageScanProfWizFinalReview(wizardProfile, *level));
}

} // namespace QBUI
