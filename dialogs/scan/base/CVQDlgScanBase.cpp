#include "dialogs/scan/base/CVQDlgScanBase.h"

#include "core/drives/VQDriveHelpers.h"
#include "core/errors/VQError.h"
#include "core/formatters/CPropFormatterFileSizeImpl.h"
#include "core/resources/VQResources.h"
#include "core/text/VQStrHelpers.h"
#include "app/shell/scan/CScanSoundPlayerQtImpl.h"
#include "dialogs/scan/profiles/ScanProfileLists.h"
#include "dialogs/scan/progress/VQScanLog.h"
#include "platform/drives/CDriveDeviceI.h"
#include "platform/ui/taskdialog/TaskDialogIds.h"
#include "platform/ui/widgets/WidgetIds.h"
#include "services/settings/CVQAppSettings.h"
#include "uifw/routing/VQHandlerGuard.h"
#include "uifw/widgets/combos/CComboBoxDrivesList.h"
#include "uifw/widgets/dialogs/VQDialogIds.h"
#include "uifw/widgets/dialogs/VQDialogTexts.h"
#include "uifw/widgets/errorboxes/VQAppErrorBoxes.h"
#include "uifw/widgets/markup/CStaticDlgTip.h"
#include "uifw/widgets/taskbox/VQTaskMessageBox.h"
#include "uifw/widgets/wndhelpers/VQFileDialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <sys/statvfs.h>

namespace QBUI {

namespace {

constexpr UINT kIdsNoPath = 608;
constexpr UINT kIdsNoSpace = 609;
constexpr UINT kIdsDriveInfo = 610;
constexpr UINT kIdsConfirmDriveScan = 10069;
constexpr UINT kIdsConfirmLog = 10064;
constexpr UINT kIdsNoProfiles = 7135;
constexpr UINT kIdsProfilesFailed = 7145;
constexpr UINT kTipIcon = 40001;
constexpr UINT kIdsSoundFilter = 5213;
constexpr UINT kIdsSoundExtension = 5214;

// The text with %1, %2... replaced by the arguments in order.
std::wstring FillInserts(std::wstring text, const std::vector<std::wstring>& args)
{
    for (std::size_t i = args.size(); i-- > 0;) {
        const std::wstring mark = L"%" + std::to_wstring(i + 1);
        for (std::size_t at = text.find(mark); at != std::wstring::npos; at = text.find(mark, at + args[i].size()))
            text.replace(at, mark.size(), args[i]);
    }
    return text;
}

bool AskOkCancel(QWidget* owner, const std::wstring& text)
{
    return ShowTaskMessageBox(owner, text, L"", L"", TASKBOX_OK_CANCEL, QBUI::kIconExclamation) == QBUI::kIdOk;
}


// The widgets that take the focus by Tab, in the order the layout shows them: rows of a
// form from the top, a box's widgets in order, into a container that does not take the
// focus itself (a group box, the button row).
void CollectTabWidgets(QLayout* layout, std::vector<QWidget*>& widgets);

void CollectTabWidget(QWidget* widget, std::vector<QWidget*>& widgets)
{
    if (!widget || widget->isHidden())
        return;
    if (widget->focusPolicy() & Qt::TabFocus) {
        widgets.push_back(widget);
        return;
    }
    if (widget->layout())
        CollectTabWidgets(widget->layout(), widgets);
}

void CollectTabItem(QLayoutItem* item, std::vector<QWidget*>& widgets)
{
    if (!item)
        return;
    if (QWidget* widget = item->widget())
        CollectTabWidget(widget, widgets);
    else if (QLayout* inner = item->layout())
        CollectTabWidgets(inner, widgets);
}

void CollectTabWidgets(QLayout* layout, std::vector<QWidget*>& widgets)
{
    if (auto* form = qobject_cast<QFormLayout*>(layout)) {
        for (int row = 0; row < form->rowCount(); ++row)
            for (const auto role : {QFormLayout::LabelRole, QFormLayout::FieldRole, QFormLayout::SpanningRole})
                CollectTabItem(form->itemAt(row, role), widgets);
        return;
    }
    for (int i = 0; i < layout->count(); ++i)
        CollectTabItem(layout->itemAt(i), widgets);
}

} // namespace

CVQDlgScanBase::CVQDlgScanBase(UINT templateId, const SScanBaseEnv& env, QWidget* parent)
    : CRKDialog(templateId, parent),
      m_drives(WithId(new RKUIMFC::CComboBoxDrivesList(this, env.drives), kIdDrives)),
      m_pathEdit(WithId(new QLineEdit(this), kIdScanPath)),
      m_driveTip(WithId(new XTPExt::CStaticDlgTip(this), kIdDriveTip)),
      m_profileCombo(WithId(new QComboBox(this), kIdProfile)),
      m_profileTip(WithId(new XTPExt::CStaticDlgTip(this), kIdProfileTip)), m_common(env),
      m_manage(WithId(new QPushButton(QStringLiteral("&Profiles..."), this), kIdManageProfiles)),
      m_ejectBox(WithId(new QCheckBox(QStringLiteral("&Eject the medium when done"), this), kIdEject)),
      m_autoSaveBox(WithId(new QCheckBox(QStringLiteral("&Save the catalogue when done"), this), kIdAutoSave)),
      m_soundBox(WithId(new QCheckBox(QStringLiteral("&Play a sound when done"), this), kIdPlaySound)),
      m_chooseSound(WithId(new QPushButton(QStringLiteral("S&ound..."), this), kIdChooseSound)),
      m_testSound(WithId(new QPushButton(QStringLiteral("&Test"), this), kIdTestSound)),
      m_suppressBox(WithId(new QCheckBox(QStringLiteral("S&kip unreadable files without asking"), this),
                               kIdSuppressWarnings)),
      m_logBox(WithId(new QCheckBox(QStringLiteral("&Write the scan log"), this), kIdLogScanning))
{
    m_driveTip->setMinimumHeight(40);
    m_profileTip->setMinimumHeight(40);
    m_rows = std::make_unique<CComboScanProfileList>(m_profileCombo);
    m_picker.Bind(m_rows.get(), TipDescriptionSink(m_profileTip));
    m_picker.SetNoneEntry(true);

    connect(m_profileCombo, qOverload<int>(&QComboBox::activated), this, [this] { m_picker.UpdateDescription(); });
    connect(m_manage, &QPushButton::clicked, this, &CVQDlgScanBase::OnManageProfiles);
    connect(m_logBox, &QCheckBox::clicked, this, &CVQDlgScanBase::OnLogScanningClicked);
    connect(m_chooseSound, &QPushButton::clicked, this, &CVQDlgScanBase::OnChooseSound);
    connect(m_testSound, &QPushButton::clicked, this, &CVQDlgScanBase::OnTestSound);
}

CVQDlgScanBase::~CVQDlgScanBase() = default;

void CVQDlgScanBase::AddProfileRows(QFormLayout* form)
{
    auto* row = new QHBoxLayout;
    row->addWidget(m_profileCombo, 1);
    row->addWidget(m_manage);
    auto* label = new QLabel(QStringLiteral("P&rofile:"), this);
    label->setBuddy(m_profileCombo);
    form->addRow(label, row);
    form->addRow(m_profileTip);
}

QVBoxLayout* CVQDlgScanBase::MakeOptionChecks()
{
    auto* checks = new QVBoxLayout;
    checks->addWidget(m_ejectBox);
    checks->addWidget(m_autoSaveBox);
    auto* soundRow = new QHBoxLayout;
    soundRow->addWidget(m_soundBox, 1);
    soundRow->addWidget(m_chooseSound);
    soundRow->addWidget(m_testSound);
    checks->addLayout(soundRow);
    checks->addWidget(m_suppressBox);
    checks->addWidget(m_logBox);
    return checks;
}

QDialogButtonBox* CVQDlgScanBase::MakeButtons()
{
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_ok = buttons->button(QDialogButtonBox::Ok);
    QBUI::SetWidgetId(m_ok, kIdOk);
    QBUI::SetWidgetId(buttons->button(QDialogButtonBox::Cancel), kIdCancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &CVQDlgScanBase::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CVQDlgScanBase::reject);
    connect(m_pathEdit, &QLineEdit::textChanged, this,
            [this](const QString& text) { m_ok->setEnabled(!text.trimmed().isEmpty()); });
    return buttons;
}

std::wstring CVQDlgScanBase::LoadText(UINT id)
{
    std::wstring text;
    LoadResString(id, text);
    return text;
}

qbdrv::CDriveDeviceI& CVQDlgScanBase::Drives() const
{
    return m_common.drives ? *m_common.drives : GetMachineDriveDevice();
}

std::wstring CVQDlgScanBase::GetDefaultSourcePath(const std::wstring& lastScanPath, qbdrv::CDriveDeviceI& device)
{
    const std::vector<qbdrv::SDriveRoot> drives = device.ListDrives();
    for (const qbdrv::SDriveRoot& drive : drives)
        if (EqualsNoCase(drive.root, lastScanPath))
            return lastScanPath; // in the stored spelling
    for (const UINT type : {DRIVE_CDROM, DRIVE_FIXED})
        for (const qbdrv::SDriveRoot& drive : drives)
            if (drive.driveType == type)
                return drive.root;
    return drives.empty() ? std::wstring() : drives.front().root;
}

std::wstring CVQDlgScanBase::DescribeDrive(const std::wstring& path, qbdrv::CDriveDeviceI& device, bool* readable)
{
    if (readable)
        *readable = false;
    if (path.empty())
        return LoadText(kIdsNoPath);
    struct statvfs space {};
    const std::string narrow = QString::fromStdWString(path).toStdString();
    if (::statvfs(narrow.c_str(), &space) != 0)
        return LoadText(kIdsNoSpace);
    if (readable)
        *readable = true;
    const std::uint64_t total = static_cast<std::uint64_t>(space.f_blocks) * space.f_frsize;
    const std::uint64_t free = static_cast<std::uint64_t>(space.f_bavail) * space.f_frsize;
    MLHlpr::CPropFormatterFileSizeImpl sizes;
    std::wstring used, freeText, totalText;
    sizes.Format(total > free ? total - free : 0, used);
    sizes.Format(free, freeText);
    sizes.Format(total, totalText);
    std::wstring root;
    if (!device.GetRootOf(path, root))
        root = path;
    return FillInserts(LoadText(kIdsDriveInfo), {GetDriveKindName(GetDriveKind(root, device)), used, freeText, totalText});
}

void CVQDlgScanBase::OnInitDialog()
{
    CRKDialog::OnInitDialog(); // sends the members to the controls once more below
    LocalizeDialogControls(this);
    SetCaptionFromTemplate();
    try {
        m_profileTip->SetIcon(kTipIcon, 0);
        m_driveTip->SetIcon(kTipIcon, 0);
    } catch (const CVQRCError&) {
        // The tips show their texts alone.
    }
    try {
        std::shared_ptr<VQScan::CProfilesManager> profiles;
        const HRESULT hr = m_common.loadProfiles ? m_common.loadProfiles(profiles) : E_POINTER;
        if (hr != S_OK || !profiles) {
            ShowAppWarning(LoadResStringOrThrow(hr == S_FALSE ? kIdsNoProfiles : kIdsProfilesFailed));
            m_failed = true;
        } else {
            m_picker.Refill(profiles);
            VQVerifyNotNull(m_common.settings.get());
            const CVQAppSettings& settings = *m_common.settings;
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
            InitValues(settings);
        }
    } catch (const CVQError&) {
        m_failed = true;
    }
    UpdateData(false);
    ShowDriveInfo();
    OrderTabsByLayout();
    if (m_failed)
        // Ended once the modal loop runs (ending before it would leave it waiting).
        QTimer::singleShot(0, this, [this] { done(QDialog::Rejected); });
}

bool CVQDlgScanBase::UpdateData(bool save)
{
    if (save) {
        TakeScanPath(m_pathEdit->text().toStdWString());
        m_eject = m_ejectBox->isChecked();
        m_autoSave = m_autoSaveBox->isChecked();
        m_playSound = m_soundBox->isChecked();
        m_suppressWarnings = m_suppressBox->isChecked();
        m_logScanning = m_logBox->isChecked();
        return true;
    }
    m_pathEdit->setText(QString::fromStdWString(m_scanPath));
    m_ejectBox->setChecked(m_eject);
    m_autoSaveBox->setChecked(m_autoSave);
    m_soundBox->setChecked(m_playSound);
    m_suppressBox->setChecked(m_suppressWarnings);
    m_logBox->setChecked(m_logScanning);
    if (m_ok)
        m_ok->setEnabled(!m_scanPath.empty());
    return true;
}

void CVQDlgScanBase::OnManageProfiles()
{
    // On a failure the picker keeps what it showed, and the user is told why.
    RunUserActionGuarded(L"CVQDlgScanBase::OnManageProfiles", [&] {
        std::shared_ptr<VQScan::CProfile> selected;
        if (m_picker.GetProfiles() && m_picker.GetSelectedProfile(selected) && m_picker.IsNoneSelected())
            selected.reset();
        if (m_common.manageProfiles)
            m_common.manageProfiles(this, selected);
        std::shared_ptr<VQScan::CProfilesManager> profiles;
        ThrowIfFailed(m_common.loadProfiles ? m_common.loadProfiles(profiles) : E_POINTER);
        VQVerifyNotNull(profiles.get());
        m_picker.Refill(profiles);
    });
}

void CVQDlgScanBase::OnLogScanningClicked()
{
    if (!m_logBox->isChecked())
        return;
    if (!AskOkCancel(this, FormatStringID(kIdsConfirmLog, GetScanLogPath())))
        m_logBox->setChecked(false);
}

void CVQDlgScanBase::OnChooseSound()
{
    UpdateData(true);
    const std::wstring extension = LoadText(kIdsSoundExtension);
    const QString pattern = QStringLiteral("*") + QString::fromStdWString(extension);
    QFileDialog dialog(this);
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setNameFilter(QString::fromStdWString(LoadText(kIdsSoundFilter)) + QStringLiteral(" (") + pattern +
                         QStringLiteral(")"));
    if (extension.size() > 1 && extension.front() == L'.')
        dialog.setDefaultSuffix(QString::fromStdWString(extension.substr(1)));
    if (!m_soundPath.empty())
        dialog.setDirectory(QFileInfo(QString::fromStdWString(m_soundPath)).absolutePath());
    std::wstring chosen;
    if (!ExecFileDialogForPath(dialog, chosen) || chosen.empty())
        return;
    m_soundPath = chosen;
    UpdateData(false);
}

void CVQDlgScanBase::OnTestSound()
{
    UpdateData(true);
    if (!m_common.sound)
        m_common.sound = std::make_shared<CScanSoundPlayerQtImpl>();
    // A file that is not there plays nothing.
    m_common.sound->Play(m_soundPath);
}

bool CVQDlgScanBase::ConfirmDriveScan()
{
    std::wstring root;
    if (!Drives().GetRootOf(m_scanPath, root) || root != m_scanPath)
        return true; // a folder below a drive's root is never confirmed
    const UINT type = Drives().GetSystemDriveType(root);
    if (type != DRIVE_FIXED && type != DRIVE_REMOTE)
        return true;
    return AskOkCancel(this, LoadText(kIdsConfirmDriveScan));
}

void CVQDlgScanBase::accept()
{
    if (m_failed)
        return;
    UpdateData(true);
    if (m_scanPath.empty())
        return;
    try {
        if (!PrepareAccept())
            return;
        std::shared_ptr<VQScan::CProfile> profile;
        if (!m_picker.GetSelectedProfile(profile) || !profile)
            return;
        m_profile = profile;
        CVQAppSettings& settings = *m_common.settings;
        StoreValues(settings);
        settings.m_bEjectMediaOnScan = m_eject;
        settings.m_bAutoSaveCatalog = m_autoSave;
        settings.m_bPlaySoundOnScanComplete = m_playSound;
        settings.m_strScanSoundPath = m_soundPath;
        settings.m_bSuppressWarnings = m_suppressWarnings;
        settings.m_bLogScanning = m_logScanning;
        settings.m_strLastScanPath = m_scanPath;
        settings.m_guidLastSelectedProfile = m_profile->GetGUID();
        if (m_common.saveSettings)
            ThrowIfFailed(m_common.saveSettings(settings));
    } catch (const CVQError&) {
        return; // stays open
    }
    QDialog::accept();
}

void CVQDlgScanBase::OrderTabsByLayout()
{
    if (!layout())
        return;
    std::vector<QWidget*> widgets;
    CollectTabWidgets(layout(), widgets);
    for (std::size_t i = 1; i < widgets.size(); ++i)
        setTabOrder(widgets[i - 1], widgets[i]);
}

} // namespace QBUI
