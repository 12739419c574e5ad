/*
 * Provides wizard pages that export or import either a catalog as XML or a set of scan profiles.
 * The first page picks the kind and names the next page by its template id. Each of the two end
 * pages creates its command in the constructor, keeps Finish in step with its fields and, when
 * left forward, fills the command in and puts it into the slot. No command is executed here: the
 * slot's owner finds it configured there, and the slot must outlive the pages. One flag,
 * exporting, selects the command, the labels and the file dialog's mode.
 */
#include "dialogs/exchange/CVQPropPageCatExp.h"

#include "core/errors/VQError.h"
#include "core/resources/VQResources.h"
#include "core/storage/CVQStorageFSImpl.h"
#include "platform/ui/widgets/WidgetIds.h"
#include "services/commands/profiles/CVQCommandScanProfileExportImpl.h"
#include "services/commands/profiles/CVQCommandScanProfileImportImpl.h"
#include "services/exchange/xml/CCmdCatalogExportXMLImpl.h"
#include "services/exchange/xml/CCmdCatalogImportXMLImpl.h"
#include "uifw/routing/VQHandlerGuard.h"
#include "uifw/widgets/dialogs/CRKPropertySheet.h"
#include "uifw/widgets/dialogs/VQDialogTexts.h"
#include "uifw/widgets/errorboxes/VQAppErrorBoxes.h"
#include "uifw/widgets/markup/CStaticDlgTip.h"
#include "uifw/widgets/wndhelpers/CFileDlgFilter.h"
#include "uifw/widgets/wndhelpers/CFolderBrowser.h"
#include "uifw/widgets/wndhelpers/VQFileDialogs.h"

#include <QButtonGroup>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QWizard>
#include <QWizardPage>

namespace QBUI {

namespace {

constexpr UINT kIdsExportProfilesLabel = 1612;
constexpr UINT kIdsImportProfilesLabel = 1615;
constexpr UINT kIdsExportFolderLabel = 1603;
constexpr UINT kIdsImportFolderLabel = 1604;
constexpr UINT kIdsFolderBrowseTitle = 1620;
constexpr UINT kIdsFilterName = 5209;
constexpr UINT kIdsFilterExtension = 5210;
constexpr UINT kIdsNoProfiles = 7135;
constexpr UINT kIdsProfilesNotLoaded = 7145;
constexpr UINT kTipIcon = 40001;

// The result of LoadResString is dropped, so a text it does not fill in comes back empty. Warnings
// and the browse title use LoadResStringOrThrow instead.
QString ExchangeText(UINT id)
{
    std::wstring text;
    LoadResString(id, text);
    return QString::fromStdWString(text);
}

// Returns the widget with its own type, so that a member can be created and given its id within an
// initialiser list.
template <typename T>
T* WithExchangeId(T* widget, int id)
{
    QBUI::SetWidgetId(widget, id);
    return widget;
}

// A line of a path field with its browse button.
QHBoxLayout* ExchangePathRow(QLineEdit* field, QPushButton* browse)
{
    auto* row = new QHBoxLayout;
    row->addWidget(field, 1);
    row->addWidget(browse);
    return row;
}

} // namespace

CVQPropPageCatExpBase::CVQPropPageCatExpBase(UINT templateId, bool exporting)
    : CRKPropertyPage(templateId), m_exporting(exporting)
{
}

void CVQPropPageCatExpBase::OnInitDialog()
{
    LocalizeDialogControls(this);
    SetCaptionFromTemplate(this, GetTemplateId());
    // Title and subtitle belong to the hosting wizard page. Without such a host, only the controls
    // and the caption get their texts.
    if (auto* host = qobject_cast<QWizardPage*>(parentWidget())) {
        host->setTitle(ExchangeText(m_exporting ? kIdsExportTitle : kIdsImportTitle));
        host->setSubTitle(ExchangeText(GetSubtitleId()));
    }
}

// Only the active page may set the buttons. Otherwise a field that changes on a page in the
// background would overwrite the Finish state of the page the user sees.
void CVQPropPageCatExpBase::RefreshWizardButtons()
{
    CRKPropertySheet* sheet = GetSheet();
    if (sheet && sheet->GetPage(sheet->GetActiveIndex()) == this)
        sheet->SetWizardButtons(GetWizardButtons());
}

// ---------------------------------------------------------------------------------------

CVQPropPageCatExpSelKind::CVQPropPageCatExpSelKind(bool exporting)
    : CVQPropPageCatExpBase(kTemplateId, exporting), m_kinds(new QButtonGroup(this))
{
    auto* layout = new QVBoxLayout(this);
    // The kind is both the button's id in the group and its offset from kIdKindData, so checkedId
    // returns the kind without a lookup.
    for (int kind : {kKindData, kKindProfiles}) {
        auto* button = WithExchangeId(new QRadioButton(this), kIdKindData + kind);
        m_kinds->addButton(button, kind);
        layout->addWidget(button);
    }
    layout->addStretch(1);
}

void CVQPropPageCatExpSelKind::OnInitDialog()
{
    CVQPropPageCatExpBase::OnInitDialog();
    SetKind(kKindProfiles);
}

// QButtonGroup returns -1 while no button is checked. GetWizardNextPage then gives 0, and
// OnWizardLeave refuses to go forward.
int CVQPropPageCatExpSelKind::GetKind() const
{
    return m_kinds->checkedId();
}

// A kind without a button leaves the current choice as it is.
void CVQPropPageCatExpSelKind::SetKind(int kind)
{
    if (QAbstractButton* button = m_kinds->button(kind))
        button->setChecked(true);
}

UINT CVQPropPageCatExpSelKind::GetWizardNextPage() const
{
    switch (GetKind()) {
    case kKindData: return CVQPropPageCatExpData::kTemplateId;
    case kKindProfiles: return CVQPropPageCatExpScanProfiles::kTemplateId;
    default: return 0;
    }
}

bool CVQPropPageCatExpSelKind::OnWizardLeave(bool forward)
{
    return !forward || GetWizardNextPage() != 0;
}

// ---------------------------------------------------------------------------------------

CVQPropPageCatExpData::CVQPropPageCatExpData(bool exporting, CommandSlot* slot, const SCatalogExchangeEnv& env)
    : CVQPropPageCatExpBase(kTemplateId, exporting), m_slot(slot), m_startFolder(env.browseStartFolder),
      m_path(WithExchangeId(new QLineEdit(this), kIdPath))
{
    // OnWizardLeave writes through this pointer without another test, so a null slot has to be
    // stopped here.
    VQVerifyPtr(m_slot);
    if (exporting)
        m_command = std::make_shared<CCmdCatalogExportXMLImpl>();
    else
        m_command = std::make_shared<CCmdCatalogImportXMLImpl>();
    m_command->SetCatalog(env.catalog);

    auto* browse = WithExchangeId(new QPushButton(QStringLiteral("&Browse..."), this), kIdBrowse);
    auto* layout = new QVBoxLayout(this);
    auto* label = WithExchangeId(new QLabel(this), kIdPathLabel);
    label->setBuddy(m_path);
    layout->addWidget(label);
    layout->addLayout(ExchangePathRow(m_path, browse));
    layout->addStretch(1);
    connect(browse, &QPushButton::clicked, this, [this] { OnBrowse(); });
    connect(m_path, &QLineEdit::textChanged, this, [this] { RefreshWizardButtons(); });
}

CVQPropPageCatExpData::~CVQPropPageCatExpData() = default;

void CVQPropPageCatExpData::OnInitDialog()
{
    CVQPropPageCatExpBase::OnInitDialog();
    RefreshWizardButtons();
}

std::wstring CVQPropPageCatExpData::GetPath() const
{
    return m_path->text().toStdWString();
}

DWORD CVQPropPageCatExpData::GetWizardButtons() const
{
    // Only an empty field disables Finish: a single blank, or the path of a file that does not
    // exist, is enough to enable it.
    return PSWIZB_BACK | (m_path->text().isEmpty() ? PSWIZB_DISABLEDFINISH : PSWIZB_FINISH);
}

void CVQPropPageCatExpData::OnBrowse()
{
    CFileDlgFilter filter;
    filter.AddFilter(kIdsFilterName, kIdsFilterExtension);
    QFileDialog dialog(this);
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setAcceptMode(IsExporting() ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // A save asks before it replaces a file (the toolkit's default).
    dialog.setFileMode(IsExporting() ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setNameFilters(filter.ToNameFilters());
    // The suffix is passed on without its dot, so a resource text ".abc" would become "abc". Qt
    // appends it to a file name typed without an extension.
    QString extension = ExchangeText(kIdsFilterExtension);
    if (extension.startsWith(QLatin1Char('.')))
        extension.remove(0, 1);
    dialog.setDefaultSuffix(extension);
    // The dialog opens in the configured start folder each time, whatever path the field holds.
    dialog.setDirectory(QString::fromStdWString(m_startFolder));
    // The field is changed only when the file dialog yields a path, so cancelling keeps what was
    // typed.
    std::wstring path;
    if (ExecFileDialogForPath(dialog, path))
        m_path->setText(QString::fromStdWString(path));
}

// Going back needs no valid path and leaves the slot alone. Going forward replaces whatever
// command the slot held before.
bool CVQPropPageCatExpData::OnWizardLeave(bool forward)
{
    if (!forward)
        return true;
    // The path goes to the command as typed: the command reports what it cannot use.
    m_command->SetPath(GetPath());
    *m_slot = m_command;
    return true;
}

// ---------------------------------------------------------------------------------------

CVQPropPageCatExpScanProfiles::CVQPropPageCatExpScanProfiles(bool exporting, CommandSlot* slot,
                                                             SCatalogExchangeEnv env)
    : CVQPropPageCatExpBase(kTemplateId, exporting), m_env(std::move(env)), m_slot(slot),
      m_list(WithExchangeId(new QListWidget(this), kIdList)), m_tip(WithExchangeId(new XTPExt::CStaticDlgTip(this), kIdTip)),
      m_folder(WithExchangeId(new QLineEdit(this), kIdFolder)), m_folderLabel(WithExchangeId(new QLabel(this), kIdFolderLabel)),
      m_listLabel(WithExchangeId(new QLabel(this), kIdListLabel)),
      m_load(WithExchangeId(new QPushButton(QStringLiteral("&Load"), this), kIdLoad)), m_rows(m_list, true)
{
    VQVerifyPtr(m_slot);
    if (exporting)
        m_command = std::make_shared<CVQCommandScanProfileExportImpl>();
    else
        m_command = std::make_shared<CVQCommandScanProfileImportImpl>(m_env.catalog);
    m_tip->setMinimumHeight(48);
    m_folderLabel->setBuddy(m_folder);
    m_listLabel->setBuddy(m_list);

    auto* browse = WithExchangeId(new QPushButton(QStringLiteral("&Browse..."), this), kIdBrowse);
    auto* folderRow = ExchangePathRow(m_folder, browse);
    folderRow->addWidget(m_load);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_folderLabel);
    layout->addLayout(folderRow);
    layout->addWidget(m_listLabel);
    layout->addWidget(m_list, 1);
    layout->addWidget(m_tip);

    connect(m_list, &QListWidget::currentRowChanged, this, [this] { m_binder.UpdateDescription(); });
    // Ticking a row arrives as itemChanged, and Finish depends on at least one tick.
    connect(m_list, &QListWidget::itemChanged, this, [this] { RefreshWizardButtons(); });
    // The listed profiles came from the folder named before, so after an edit of the path an
    // import has to load again before it can finish. An export ignores m_loaded.
    connect(m_folder, &QLineEdit::textChanged, this, [this] {
        m_loaded = false;
        RefreshWizardButtons();
    });
    connect(browse, &QPushButton::clicked, this, [this] { OnBrowse(); });
    connect(m_load, &QPushButton::clicked, this, [this] { OnLoadProfiles(); });
}

CVQPropPageCatExpScanProfiles::~CVQPropPageCatExpScanProfiles() = default;

// An export fills the list from the catalog at once and hides Load, whose work is then done. An
// import starts with an empty set and waits for the user to load a folder.
void CVQPropPageCatExpScanProfiles::OnInitDialog()
{
    CVQPropPageCatExpBase::OnInitDialog();
    m_listLabel->setText(ExchangeText(IsExporting() ? kIdsExportProfilesLabel : kIdsImportProfilesLabel));
    try {
        m_tip->SetIcon(kTipIcon, 1);
    } catch (const CVQRCError&) {
        // The tip shows its text alone.
    }
    m_binder.SetNoneEntry(false);
    // The rows have to be bound before LoadCatalogProfiles refills the binder below.
    m_binder.Bind(&m_rows, TipDescriptionSink(m_tip));
    if (IsExporting()) {
        if (!LoadCatalogProfiles()) {
            EndWizard();
            return;
        }
        m_load->hide();
        m_folderLabel->setText(ExchangeText(kIdsExportFolderLabel));
    } else {
        m_profiles = std::make_shared<VQScan::CProfilesManager>();
        m_folderLabel->setText(ExchangeText(kIdsImportFolderLabel));
    }
    // The remembered path is only put into the field. An import still has to load it, since
    // m_loaded stays false.
    if (m_env.settings)
        m_folder->setText(QString::fromStdWString(m_env.settings->m_strCatImpExpPath));
    // Called directly because an empty remembered path does not change the field and so sends no
    // textChanged.
    RefreshWizardButtons();
}

// A missing loader counts as E_POINTER. A failure, or S_OK without a set, gives the warning that
// profiles were not loaded, while S_FALSE or an empty set gives the one that there are none.
// S_FALSE is tested before the count because the set may be null in that case. After a warning,
// m_profiles and the list stay untouched and the caller ends the wizard.
bool CVQPropPageCatExpScanProfiles::LoadCatalogProfiles()
{
    std::shared_ptr<VQScan::CProfilesManager> profiles;
    const HRESULT hr = m_env.loadProfiles ? m_env.loadProfiles(profiles) : E_POINTER;
    UINT warning = 0;
    if (FAILED(hr) || (hr == S_OK && !profiles))
        warning = kIdsProfilesNotLoaded;
    else if (hr == S_FALSE || profiles->GetProfileCount() == 0)
        warning = kIdsNoProfiles;
    if (warning != 0) {
        ShowAppWarning(LoadResStringOrThrow(warning));
        return false;
    }
    m_profiles = profiles;
    m_binder.Refill(m_profiles);
    return true;
}

void CVQPropPageCatExpScanProfiles::EndWizard()
{
    // Ending the wizard while it is switching to this page would leave its modal loop
    // waiting: it ends once it is back in the loop.
    CRKPropertySheet* sheet = GetSheet();
    QWizard* wizard = sheet ? sheet->GetWizard() : nullptr;
    // The wizard is also the timer's context, so the queued call is dropped if the wizard is
    // destroyed first.
    if (wizard)
        QTimer::singleShot(0, wizard, [wizard] { wizard->reject(); });
}

std::wstring CVQPropPageCatExpScanProfiles::GetFolder() const
{
    return m_folder->text().toStdWString();
}

bool CVQPropPageCatExpScanProfiles::AnyChecked() const
{
    for (int row = 0; row < m_list->count(); ++row)
        if (m_rows.GetCheck(row))
            return true;
    return false;
}

DWORD CVQPropPageCatExpScanProfiles::GetWizardButtons() const
{
    // With a folder and one ticked row, an export can finish at once. An import in the same state
    // also needs m_loaded, which only a successful Load sets.
    const bool ready = !m_folder->text().isEmpty() && (IsExporting() || m_loaded) && AnyChecked();
    return PSWIZB_BACK | (ready ? PSWIZB_FINISH : PSWIZB_DISABLEDFINISH);
}

void CVQPropPageCatExpScanProfiles::OnLoadProfiles()
{
    // Cleared before the attempt, so that a failed second load does not leave the success of the
    // first one standing.
    m_loaded = false;
    // On a failure nothing is loaded and Finish stays disabled; the user is told why.
    RunUserActionGuarded(L"CVQPropPageCatExpScanProfiles::OnLoadProfiles", [&] {
        std::shared_ptr<CVQStorageI> storage;
        ThrowIfFailed(OpenStorageFS(GetFolder(), VQSTG_OPEN_EXISTING, storage));
        // Loads into a local set first. m_profiles and the rows are replaced only after Load has
        // succeeded, so a failure there keeps the earlier set and its rows together.
        auto profiles = std::make_shared<VQScan::CProfilesManager>();
        ThrowIfFailed(profiles->Load(storage));
        m_profiles = profiles;
        m_binder.Refill(m_profiles);
        // Set last, because an exception in an earlier step must skip it.
        m_loaded = true;
    });
    // Stands outside the guarded block so that Finish follows m_loaded after a failed load as
    // well.
    RefreshWizardButtons();
}

void CVQPropPageCatExpScanProfiles::OnBrowse()
{
    CFolderBrowser browser(this, LoadResStringOrThrow(kIdsFolderBrowseTitle), {}, GetFolder());
    std::wstring folder;
    if (!browser.Browse(folder))
        return;
    // A different folder triggers textChanged, which clears m_loaded, so browsing during an import
    // calls for a new Load.
    m_folder->setText(QString::fromStdWString(folder));
}

bool CVQPropPageCatExpScanProfiles::OnWizardLeave(bool forward)
{
    if (!forward)
        return true;
    // The checked ids refer to the set the rows were filled from, so ids and set go to the command
    // together.
    m_command->SetProfileIDs(m_binder.GetCheckedProfileIDs());
    m_command->SetProfileSet(m_profiles);
    m_command->SetFolderPath(GetFolder());
    *m_slot = m_command;
    // The folder is remembered only when the page is left forward. Without a saveSettings callback
    // it is kept in the settings object alone.
    if (m_env.settings) {
        m_env.settings->m_strCatImpExpPath = GetFolder();
        if (m_env.saveSettings)
            m_env.saveSettings(*m_env.settings);
    }
    return true;
}

} // namespace QBUI
