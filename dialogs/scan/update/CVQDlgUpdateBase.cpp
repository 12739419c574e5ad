#include "dialogs/scan/update/CVQDlgUpdateBase.h"

#include "core/desktop/VQEnvironment.h"
#include "core/drives/VQDriveHelpers.h"
#include "core/errors/VQError.h"
#include "core/resources/VQResources.h"
#include "dialogs/scan/profiles/ScanProfileLists.h"
#include "dialogs/scan/scan/CVQDlgScan.h"
#include "dialogs/scan/update/CPropDescCheckCombo.h"
#include "model/access/ISPhysicalPath.h"
#include "model/origins/ISInfoOrigin.h"
#include "model/origins/InfOriginHelpers.h"
#include "platform/drives/CDriveDeviceI.h"
#include "platform/ui/taskdialog/CTaskDialog.h"
#include "platform/ui/taskdialog/TaskDialogIds.h"
#include "platform/ui/widgets/WidgetIds.h"
#include "services/settings/CVQAppSettings.h"
#include "uifw/widgets/combos/CComboBoxDrivesList.h"
#include "uifw/widgets/dialogs/VQDialogIds.h"
#include "uifw/widgets/dialogs/VQDialogTexts.h"
#include "uifw/widgets/errorboxes/VQAppErrorBoxes.h"
#include "uifw/widgets/markup/CStaticDlgTip.h"
#include "uifw/widgets/taskbox/VQTaskMessageBox.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace QBUI {

namespace {

constexpr UINT kUpdIdsMediumMatches = 614;
constexpr UINT kUpdIdsOtherMediumTip = 615;
constexpr UINT kUpdIdsConfirmLog = 10064;
constexpr UINT kUpdIdsAppFolderName = 101;
constexpr UINT kUpdIdsNoProfiles = 7135;
constexpr UINT kUpdIdsProfilesFailed = 7145;
constexpr UINT kUpdTipIcon = 40001;
constexpr UINT kUpdCheckAllIcon = 286;

template <typename T>
T* WithUpdateId(T* widget, int id)
{
    qbui::SetWidgetId(widget, id);
    return widget;
}

std::wstring UpdateText(UINT id)
{
    std::wstring text;
    LoadResString(id, text);
    return text;
}

// The path with its trailing separators taken off (a root keeps its first character).
std::wstring WithoutTrailingSlash(std::wstring path)
{
    while (path.size() > 1 && path.back() == L'/')
        path.pop_back();
    return path;
}

} // namespace

CVQDlgUpdateBase::CVQDlgUpdateBase(UINT templateId, SUpdateDialogEnv env, const CVQISCol& items,
                                   const CVQCatModuleISPtr& module, QWidget* parent)
    : CRKDialog(templateId, parent), m_env(std::move(env)), m_items(items), m_module(module),
      m_drives(WithUpdateId(new RKUIMFC::CComboBoxDrivesList(this, m_env.drives), kIdDrives)),
      m_pathEdit(WithUpdateId(new QLineEdit(this), kIdScanPath)),
      m_driveTip(WithUpdateId(new XTPExt::CStaticDlgTip(this), kIdDriveTip)),
      m_exclusions(WithUpdateId(new CPropDescCheckCombo(this), kIdExclusions)),
      m_checkAll(WithUpdateId(new QToolButton(this), kIdCheckAll)),
      m_profileCombo(WithUpdateId(new QComboBox(this), kIdProfile)),
      m_profileTip(WithUpdateId(new XTPExt::CStaticDlgTip(this), kIdProfileTip)),
      m_ejectBox(WithUpdateId(new QCheckBox(QStringLiteral("&Eject the medium when done"), this), kIdEject)),
      m_autoSaveBox(WithUpdateId(new QCheckBox(QStringLiteral("&Save the catalogue when done"), this), kIdAutoSave)),
      m_soundBox(WithUpdateId(new QCheckBox(QStringLiteral("&Play a sound when done"), this), kIdPlaySound)),
      m_suppressBox(WithUpdateId(new QCheckBox(QStringLiteral("S&kip unreadable files without asking"), this),
                                 kIdSuppressWarnings)),
      m_logBox(WithUpdateId(new QCheckBox(QStringLiteral("&Write the scan log"), this), kIdLogScanning)),
      m_modes(new QButtonGroup(this)), m_modeLayout(nullptr), m_extraRows(new QVBoxLayout)
{
    VQVerify(!m_items.IsEmpty());
    VQVerifyNotNull(m_module.get());
    VQVerify(FindISInfoOriginOwner(m_items.GetAt(0), m_entry));

    auto* manage = WithUpdateId(new QPushButton(QStringLiteral("&Profiles..."), this), kIdManageProfiles);
    m_driveTip->setMinimumHeight(40);
    m_profileTip->setMinimumHeight(40);
    m_checkAll->setFocusPolicy(Qt::NoFocus);
    m_checkAll->setToolTip(QStringLiteral("Mark all or none"));

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("&Drive:"), m_drives);
    form->addRow(QStringLiteral("Pa&th:"), m_pathEdit);
    form->addRow(m_driveTip);
    auto* keepRow = new QHBoxLayout;
    keepRow->addWidget(m_exclusions, 1);
    keepRow->addWidget(m_checkAll);
    auto* keepLabel = new QLabel(QStringLiteral("&Keep:"), this);
    keepLabel->setBuddy(m_exclusions);
    form->addRow(keepLabel, keepRow);
    auto* profileRow = new QHBoxLayout;
    profileRow->addWidget(m_profileCombo, 1);
    profileRow->addWidget(manage);
    auto* profileLabel = new QLabel(QStringLiteral("P&rofile:"), this);
    profileLabel->setBuddy(m_profileCombo);
    form->addRow(profileLabel, profileRow);
    form->addRow(m_profileTip);

    auto* modeBox = new QGroupBox(QStringLiteral("How thoroughly"), this);
    m_modeLayout = new QVBoxLayout(modeBox);
    auto* checks = new QVBoxLayout;
    for (QCheckBox* box : {m_ejectBox, m_autoSaveBox, m_soundBox, m_suppressBox, m_logBox})
        checks->addWidget(box);
    checks->addStretch(1);
    auto* options = new QHBoxLayout;
    options->addWidget(modeBox);
    options->addLayout(checks);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_ok = buttons->button(QDialogButtonBox::Ok);
    qbui::SetWidgetId(m_ok, kIdOk);
    qbui::SetWidgetId(buttons->button(QDialogButtonBox::Cancel), kIdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(m_extraRows);
    layout->addLayout(options);
    layout->addWidget(buttons);

    m_rows = std::make_unique<CComboScanProfileList>(m_profileCombo);
    m_picker.Bind(m_rows.get(), TipDescriptionSink(m_profileTip));
    m_picker.SetNoneEntry(true);

    connect(buttons, &QDialogButtonBox::accepted, this, &CVQDlgUpdateBase::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CVQDlgUpdateBase::reject);
    connect(m_pathEdit, &QLineEdit::textChanged, this,
            [this](const QString& text) { m_ok->setEnabled(!text.trimmed().isEmpty()); });
    connect(m_pathEdit, &QLineEdit::editingFinished, this, &CVQDlgUpdateBase::OnPathTyped);
    connect(m_drives, qOverload<int>(&QComboBox::activated), this, &CVQDlgUpdateBase::OnDriveChosen);
    connect(m_profileCombo, qOverload<int>(&QComboBox::activated), this, [this] { m_picker.UpdateDescription(); });
    connect(manage, &QPushButton::clicked, this, &CVQDlgUpdateBase::OnManageProfiles);
    connect(m_logBox, &QCheckBox::clicked, this, &CVQDlgUpdateBase::OnLogScanningClicked);
    connect(m_checkAll, &QToolButton::clicked, this, [this] { m_exclusions->ToggleCheckAll(); });
}

CVQDlgUpdateBase::~CVQDlgUpdateBase() = default;

void CVQDlgUpdateBase::AddModeRadios(int firstId, const std::vector<const char*>& texts)
{
    QWidget* box = m_modeLayout->parentWidget();
    for (std::size_t i = 0; i < texts.size(); ++i) {
        auto* radio = WithUpdateId(new QRadioButton(QString::fromUtf8(texts[i]), box), firstId + static_cast<int>(i));
        m_modes->addButton(radio, static_cast<int>(i));
        m_modeLayout->addWidget(radio);
    }
    m_modeLayout->addStretch(1);
}

qbdrv::CDriveDeviceI& CVQDlgUpdateBase::Drives() const
{
    return m_env.drives ? *m_env.drives : GetMachineDriveDevice();
}

int CVQDlgUpdateBase::DoModal()
{
    return exec() == QDialog::Accepted ? 1 : 0;
}

std::vector<std::wstring> CVQDlgUpdateBase::GetUpdatePaths() const
{
    std::vector<std::wstring> paths;
    for (const SUpdateDlgEntry& target : m_targets)
        paths.push_back(target.path);
    if (paths.empty() && !m_scanPath.empty())
        paths.push_back(m_scanPath);
    return paths;
}

std::uint64_t CVQDlgUpdateBase::GetParentISID() const
{
    return m_entry ? m_entry->GetID() : 0;
}

bool CVQDlgUpdateBase::MatchesMedium(const std::wstring& path) const
{
    if (path.empty() || !IsMediaPresent(path, Drives()))
        return false;
    try {
        CVQInfOriginPtr catalogued;
        VQVerify(GetISInfoOrigin(m_items.GetAt(0), catalogued) && catalogued);
        CVQInfOriginPtr present;
        ThrowIfFailed(CreateInfOriginForPath(path, present));
        VQVerifyNotNull(present.get());
        return CompareInfOrigins(*catalogued, *present, kCmpOriginSerial | kCmpOriginLabel | kCmpOriginDriveKind);
    } catch (const CVQError&) {
        return false;
    }
}

bool CVQDlgUpdateBase::GetRerootedPath(const CVQISPtr& item, const std::wstring& newRoot, std::wstring& path)
{
    std::wstring physical;
    if (FAILED(GetISPhysicalPathChecked(item, nullptr, physical)))
        return false;
    CVQInfOriginPtr origin;
    if (!GetISInfoOrigin(item, origin) || !origin)
        return false;
    // The mount point the medium had when it was catalogued gives way to the chosen one.
    const std::wstring oldRoot = WithoutTrailingSlash(origin->GetRootPath());
    const std::wstring root = WithoutTrailingSlash(newRoot);
    if (physical.compare(0, oldRoot.size(), oldRoot) != 0 ||
        (physical.size() > oldRoot.size() && physical[oldRoot.size()] != L'/' && oldRoot != L"/"))
        return false;
    std::wstring below = physical.substr(oldRoot.size());
    if (!below.empty() && below.front() == L'/')
        below.erase(0, 1);
    path = root == L"/" ? L"/" + below : (below.empty() ? newRoot : root + L'/' + below);
    return true;
}

void CVQDlgUpdateBase::OnInitDialog()
{
    CRKDialog::OnInitDialog();
    LocalizeDialogControls(this);
    SetCaptionFromTemplate();
    try {
        m_profileTip->SetIcon(kUpdTipIcon, 0);
        m_driveTip->SetIcon(kUpdTipIcon, 0);
    } catch (const CVQRCError&) {
        // The tips show their texts alone.
    }
    try {
        const std::shared_ptr<const SResImage> icon = LoadIconFromCommonRC(kUpdCheckAllIcon, 1);
        QPixmap pixmap;
        if (icon && icon->png && pixmap.loadFromData(icon->png->data(), static_cast<uint>(icon->png->size()), "PNG"))
            m_checkAll->setIcon(QIcon(pixmap));
    } catch (const CVQRCError&) {
        m_checkAll->setText(QStringLiteral("*"));
    }
    try {
        m_exclusions->Fill();
        std::shared_ptr<VQScan::CProfilesManager> profiles;
        const HRESULT hr = m_env.loadProfiles ? m_env.loadProfiles(profiles) : E_POINTER;
        if (hr != S_OK || !profiles) {
            ShowAppWarning(LoadResStringOrThrow(hr == S_FALSE ? kUpdIdsNoProfiles : kUpdIdsProfilesFailed));
            m_failed = true;
        } else {
            m_picker.Refill(profiles);
            VQVerifyNotNull(m_env.settings.get());
            const CVQAppSettings& settings = *m_env.settings;
            m_eject = settings.m_bEjectMediaOnScan;
            m_autoSave = settings.m_bAutoSaveCatalog;
            m_playSound = settings.m_bPlaySoundOnScanComplete;
            m_suppressWarnings = settings.m_bSuppressWarnings;
            m_logScanning = settings.m_bLogScanning;
            m_soundPath = settings.m_strScanSoundPath;
            std::shared_ptr<VQScan::CProfile> last;
            if (SUCCEEDED(profiles->GetProfile(settings.m_guidLastSelectedProfile, last)) && last)
                m_picker.SelectProfile(*last);
            else
                m_picker.UpdateDescription();

            // The drive: the first whose medium is the items' one, else the usual proposal.
            m_drives->Initialize();
            m_drives->RefreshDrives();
            m_scanPath.clear();
            for (const qbdrv::SDriveRoot& drive : Drives().ListDrives())
                if (MatchesMedium(drive.root)) {
                    m_scanPath = drive.root;
                    break;
                }
            if (m_scanPath.empty())
                m_scanPath = CVQDlgScan::GetDefaultSourcePath(settings.m_strLastScanPath, Drives());
            m_drives->SelectDrive(m_scanPath);
            m_mediumMatches = MatchesMedium(m_scanPath);
            m_mode = LoadModeSetting(settings);
            m_exclusions->SetSelectionString(settings.m_strUpdateCleanerExclusions);
            OnInitTargets();
        }
    } catch (const CVQError&) {
        m_failed = true;
    }
    UpdateData(false);
    ShowDriveInfo();
    if (m_failed)
        // Ended once the modal loop runs (ending before it would leave it waiting).
        QTimer::singleShot(0, this, [this] { done(QDialog::Rejected); });
}

bool CVQDlgUpdateBase::UpdateData(bool save)
{
    if (save) {
        m_scanPath = m_pathEdit->text().toStdWString();
        m_eject = m_ejectBox->isChecked();
        m_autoSave = m_autoSaveBox->isChecked();
        m_playSound = m_soundBox->isChecked();
        m_suppressWarnings = m_suppressBox->isChecked();
        m_logScanning = m_logBox->isChecked();
        m_mode = std::max(0, m_modes->checkedId());
        TakeValues();
        return true;
    }
    m_pathEdit->setText(QString::fromStdWString(m_scanPath));
    m_ejectBox->setChecked(m_eject);
    m_autoSaveBox->setChecked(m_autoSave);
    m_soundBox->setChecked(m_playSound);
    m_suppressBox->setChecked(m_suppressWarnings);
    m_logBox->setChecked(m_logScanning);
    if (QAbstractButton* radio = m_modes->button(m_mode))
        radio->setChecked(true);
    m_ok->setEnabled(!m_scanPath.empty());
    ShowValues();
    return true;
}

void CVQDlgUpdateBase::ShowDriveInfo()
{
    std::wstring text = CVQDlgScan::DescribeDrive(m_scanPath, Drives());
    if (!m_scanPath.empty())
        text += L'\n' + UpdateText(m_mediumMatches ? kUpdIdsMediumMatches : kUpdIdsOtherMediumTip);
    m_driveTip->SetTipText(text);
}

void CVQDlgUpdateBase::OnDriveChosen()
{
    UpdateData(true);
    m_scanPath = m_drives->GetSelectedDrive();
    OnDriveChanged();
    m_mediumMatches = MatchesMedium(m_scanPath);
    UpdateData(false);
    ShowDriveInfo();
}

void CVQDlgUpdateBase::OnPathTyped()
{
    const std::wstring before = m_scanPath;
    UpdateData(true);
    if (m_scanPath == before)
        return;
    OnDriveChanged();
    m_mediumMatches = MatchesMedium(m_scanPath);
    UpdateData(false);
    ShowDriveInfo();
}

void CVQDlgUpdateBase::OnDrivesChanged()
{
    UpdateData(true);
    m_drives->RefreshDrives();
    m_scanPath = m_drives->GetSelectedDrive();
    OnDriveChanged();
    m_mediumMatches = MatchesMedium(m_scanPath);
    UpdateData(false);
    ShowDriveInfo();
}

void CVQDlgUpdateBase::OnManageProfiles()
{
    try {
        std::shared_ptr<VQScan::CProfile> selected;
        if (m_picker.GetProfiles() && m_picker.GetSelectedProfile(selected) && m_picker.IsNoneSelected())
            selected.reset();
        if (m_env.manageProfiles)
            m_env.manageProfiles(this, selected);
        std::shared_ptr<VQScan::CProfilesManager> profiles;
        ThrowIfFailed(m_env.loadProfiles ? m_env.loadProfiles(profiles) : E_POINTER);
        VQVerifyNotNull(profiles.get());
        m_picker.Refill(profiles);
    } catch (const CVQError&) {
        // The picker keeps what it showed.
    }
}

void CVQDlgUpdateBase::OnLogScanningClicked()
{
    if (!m_logBox->isChecked())
        return;
    std::wstring folder;
    if (!GetUserAppDataFolder(UpdateText(kUpdIdsAppFolderName), L"", folder))
        folder = L"/";
    if (!folder.empty() && folder.back() != L'/')
        folder += L'/';
    if (ShowTaskMessageBox(this, FormatStringID(kUpdIdsConfirmLog, folder + L"scanner.log"), L"", L"", TASKBOX_OK_CANCEL,
                           qbui::kIconExclamation) != qbui::kIdOk)
        m_logBox->setChecked(false);
}

bool CVQDlgUpdateBase::ConfirmOtherMedium()
{
    if (m_mediumMatches)
        return true;
    // Another medium loses every catalogued item it does not hold: Cancel is the default.
    qbui::CTaskDialog box(this);
    box.SetContent(QString::fromStdWString(UpdateText(kIdsOtherMedium)));
    box.SetMainIcon(qbui::CTaskDialog::Icon::Warning);
    box.AddCommonButton(qbui::kIdOk);
    box.AddCommonButton(qbui::kIdCancel);
    box.SetDefaultButton(qbui::kIdCancel);
    return box.DoModal() == qbui::kIdOk;
}

void CVQDlgUpdateBase::accept()
{
    if (m_failed)
        return;
    UpdateData(true);
    if (m_scanPath.empty())
        return;
    try {
        if (!ConfirmBeforeMedium())
            return;
        m_mediumMatches = MatchesMedium(m_scanPath);
        if (!ConfirmOtherMedium())
            return;
        std::vector<SUpdateDlgEntry> targets;
        if (!BuildTargets(targets))
            return;
        std::shared_ptr<VQScan::CProfile> profile;
        if (!m_picker.GetSelectedProfile(profile) || !profile)
            return;
        m_profile = profile;
        m_targets = std::move(targets);
        m_keptAttributes = m_exclusions->GetCheckedAttributes();
        m_excludedModules = m_exclusions->GetCheckedModules();
        CVQAppSettings& settings = *m_env.settings;
        StoreSettings(settings);
        settings.m_strUpdateCleanerExclusions = m_exclusions->GetSelectionString();
        settings.m_bEjectMediaOnScan = m_eject;
        settings.m_bAutoSaveCatalog = m_autoSave;
        settings.m_bPlaySoundOnScanComplete = m_playSound;
        settings.m_strScanSoundPath = m_soundPath;
        settings.m_bSuppressWarnings = m_suppressWarnings;
        settings.m_bLogScanning = m_logScanning;
        settings.m_strLastScanPath = m_scanPath;
        settings.m_guidLastSelectedProfile = m_profile->GetGUID();
        if (m_env.saveSettings)
            ThrowIfFailed(m_env.saveSettings(settings));
    } catch (const CVQError&) {
        return; // stays open
    }
    QDialog::accept();
}

} // namespace QBUI
