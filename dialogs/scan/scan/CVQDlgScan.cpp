#include "dialogs/scan/scan/CVQDlgScan.h"

#include "core/desktop/VQEnvironment.h"
#include "core/drives/VQDriveHelpers.h"
#include "core/errors/VQError.h"
#include "core/formatters/CPropFormatterFileSizeImpl.h"
#include "core/resources/VQResources.h"
#include "core/text/VQStrHelpers.h"
#include "dialogs/scan/folders/CVQDlgSelectFSFolders.h"
#include "dialogs/scan/profiles/ScanProfileLists.h"
#include "model/filters/CVQISFilterCompositeImpl.h"
#include "model/filters/CVQISFilterDrvNameImpl.h"
#include "model/helpers/ISParentChain.h"
#include "catalog/catalog/CVQCatalog.h"
#include "platform/drives/CDriveDeviceI.h"
#include "platform/ui/taskdialog/TaskDialogIds.h"
#include "platform/ui/widgets/WidgetIds.h"
#include "scan/scanner/ScanPathRoots.h"
#include "services/settings/CVQAppSettings.h"
#include "uifw/widgets/combos/CComboBoxDrivesList.h"
#include "uifw/widgets/combos/CComboBoxTree.h"
#include "uifw/widgets/drives/CMountTableWatcher.h"
#include "uifw/widgets/dialogs/VQDialogIds.h"
#include "uifw/widgets/dialogs/VQDialogTexts.h"
#include "uifw/widgets/errorboxes/VQAppErrorBoxes.h"
#include "uifw/widgets/markup/CStaticDlgTip.h"
#include "uifw/routing/CCmdUI.h"
#include "uifw/widgets/taskbox/VQTaskMessageBox.h"
#include "views/nav/trees/CGenUITreeISImpl.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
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
constexpr UINT kIdsAppFolderName = 101;
constexpr UINT kScanIdsNoProfiles = 7135;
constexpr UINT kScanIdsProfilesFailed = 7145;
constexpr UINT kScanTipIcon = 40001;
constexpr int kRestrictionCount = 3;
constexpr const wchar_t* kVirtualFolderDriver = L"DrvVD";

template <typename T>
T* WithScanId(T* widget, int id)
{
    qbui::SetWidgetId(widget, id);
    return widget;
}

std::wstring FromQt(const QString& text)
{
    return text.toStdWString();
}

std::wstring ScanText(UINT id)
{
    std::wstring text;
    LoadResString(id, text);
    return text;
}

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

bool AskScanOkCancel(QWidget* owner, const std::wstring& text)
{
    return ShowTaskMessageBox(owner, text, L"", L"", TASKBOX_OK_CANCEL, qbui::kIconExclamation) == qbui::kIdOk;
}

} // namespace

CVQDlgScan::CVQDlgScan(SScanDialogEnv env, QWidget* parent)
    : CRKDialog(kTemplateId, parent), m_env(std::move(env)), m_nameEdit(WithScanId(new QLineEdit(this), kIdEntryName)),
      m_targetCombo(WithScanId(new CComboBoxTree(this), kIdTarget)),
      m_drives(WithScanId(new RKUIMFC::CComboBoxDrivesList(this, m_env.drives), kIdDrives)),
      m_pathEdit(WithScanId(new QLineEdit(this), kIdScanPath)),
      m_driveTip(WithScanId(new XTPExt::CStaticDlgTip(this), kIdDriveTip)),
      m_profileCombo(WithScanId(new QComboBox(this), kIdProfile)),
      m_profileTip(WithScanId(new XTPExt::CStaticDlgTip(this), kIdProfileTip)),
      m_ejectBox(WithScanId(new QCheckBox(QStringLiteral("&Eject the medium when done"), this), kIdEject)),
      m_autoSaveBox(WithScanId(new QCheckBox(QStringLiteral("&Save the catalogue when done"), this), kIdAutoSave)),
      m_soundBox(WithScanId(new QCheckBox(QStringLiteral("&Play a sound when done"), this), kIdPlaySound)),
      m_suppressBox(WithScanId(new QCheckBox(QStringLiteral("S&kip unreadable files without asking"), this),
                           kIdSuppressWarnings)),
      m_logBox(WithScanId(new QCheckBox(QStringLiteral("&Write the scan log"), this), kIdLogScanning)),
      m_showAgainBox(WithScanId(new QCheckBox(QStringLiteral("Show this dialog &again"), this), kIdShowAgain)),
      m_restrictions(new QButtonGroup(this)),
      m_foldersButton(WithScanId(new QPushButton(QStringLiteral("Choose &folders..."), this), kIdSelectFolders))
{
    setWindowTitle(QStringLiteral("Scan"));
    auto* manage = WithScanId(new QPushButton(QStringLiteral("&Profiles..."), this), kIdManageProfiles);
    const char* restrictionTexts[kRestrictionCount] = {"The &whole drive", "The &chosen folders",
                                                       "The chosen folders under the &disc entry"};
    auto* restrictionBox = new QGroupBox(QStringLiteral("Scan"), this);
    auto* restrictionLayout = new QVBoxLayout(restrictionBox);
    for (int i = 0; i < kRestrictionCount; ++i) {
        auto* radio = WithScanId(new QRadioButton(QString::fromUtf8(restrictionTexts[i]), restrictionBox),
                             kIdRestrictFirst + i);
        m_restrictions->addButton(radio, i);
        restrictionLayout->addWidget(radio);
    }
    restrictionLayout->addWidget(m_foldersButton, 0, Qt::AlignLeft);
    m_driveTip->setMinimumHeight(40);
    m_profileTip->setMinimumHeight(40);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("&Drive:"), m_drives);
    form->addRow(QStringLiteral("Pa&th:"), m_pathEdit);
    form->addRow(m_driveTip);
    form->addRow(QStringLiteral("&Name:"), m_nameEdit);
    form->addRow(QStringLiteral("&Under:"), m_targetCombo);
    auto* profileRow = new QHBoxLayout;
    profileRow->addWidget(m_profileCombo, 1);
    profileRow->addWidget(manage);
    form->addRow(QStringLiteral("P&rofile:"), profileRow);
    form->addRow(m_profileTip);
    auto* checks = new QVBoxLayout;
    for (QCheckBox* box : {m_ejectBox, m_autoSaveBox, m_soundBox, m_suppressBox, m_logBox, m_showAgainBox})
        checks->addWidget(box);
    auto* options = new QHBoxLayout;
    options->addWidget(restrictionBox);
    options->addLayout(checks);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_ok = buttons->button(QDialogButtonBox::Ok);
    qbui::SetWidgetId(m_ok, kIdOk);
    qbui::SetWidgetId(buttons->button(QDialogButtonBox::Cancel), kIdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(options);
    layout->addWidget(buttons);

    m_rows = std::make_unique<CComboScanProfileList>(m_profileCombo);
    m_picker.Bind(m_rows.get(), TipDescriptionSink(m_profileTip));
    m_picker.SetNoneEntry(true);

    connect(buttons, &QDialogButtonBox::accepted, this, &CVQDlgScan::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CVQDlgScan::reject);
    connect(m_nameEdit, &QLineEdit::textEdited, this, [this] { m_nameEdited = true; });
    connect(m_pathEdit, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_ok->setEnabled(!text.trimmed().isEmpty());
    });
    connect(m_pathEdit, &QLineEdit::editingFinished, this, [this] {
        SetScanPath(FromQt(m_pathEdit->text()));
        ShowDriveInfo();
    });
    connect(m_drives, qOverload<int>(&QComboBox::activated), this, &CVQDlgScan::OnDriveChosen);
    connect(m_profileCombo, qOverload<int>(&QComboBox::activated), this, [this] { m_picker.UpdateDescription(); });
    connect(manage, &QPushButton::clicked, this, &CVQDlgScan::OnManageProfiles);
    connect(m_logBox, &QCheckBox::clicked, this, &CVQDlgScan::OnLogScanningClicked);
    connect(m_foldersButton, &QPushButton::clicked, this, &CVQDlgScan::OnSelectFolders);
    auto* mounts = new RKUIMFC::CMountTableWatcher(this, m_env.mountTable);
    connect(mounts, &RKUIMFC::CMountTableWatcher::MountsChanged, this, [this] { OnDrivesChanged(); });
    // The folders are chosen in restriction 1 on a path whose medium is there.
    Support().AddUpdateHandler(kIdSelectFolders, [this](CCmdUI& ui) {
        ui.Enable(m_restrictions->checkedId() == 1 && !m_pathEdit->text().isEmpty() &&
                  IsMediaPresent(FromQt(m_pathEdit->text()), Drives()));
    });
}

CVQDlgScan::~CVQDlgScan() = default;

qbdrv::CDriveDeviceI& CVQDlgScan::Drives() const
{
    return m_env.drives ? *m_env.drives : GetMachineDriveDevice();
}

int CVQDlgScan::DoModal()
{
    return exec() == QDialog::Accepted ? 1 : 0;
}

std::wstring CVQDlgScan::GetDefaultSourcePath(const std::wstring& lastScanPath, qbdrv::CDriveDeviceI& device)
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

std::wstring CVQDlgScan::DescribeDrive(const std::wstring& path, qbdrv::CDriveDeviceI& device)
{
    if (path.empty())
        return ScanText(kIdsNoPath);
    struct statvfs space {};
    const std::string narrow = QString::fromStdWString(path).toStdString();
    if (::statvfs(narrow.c_str(), &space) != 0)
        return ScanText(kIdsNoSpace);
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
    return FillInserts(ScanText(kIdsDriveInfo), {GetDriveKindName(GetDriveKind(root, device)), used, freeText, totalText});
}

void CVQDlgScan::OnInitDialog()
{
    CRKDialog::OnInitDialog(); // sends the members to the controls once more below
    LocalizeDialogControls(this);
    SetCaptionFromTemplate();
    try {
        m_profileTip->SetIcon(kScanTipIcon, 0);
        m_driveTip->SetIcon(kScanTipIcon, 0);
    } catch (const CVQRCError&) {
        // The tips show their texts alone.
    }
    try {
        std::shared_ptr<VQScan::CProfilesManager> profiles;
        const HRESULT hr = m_env.loadProfiles ? m_env.loadProfiles(profiles) : E_POINTER;
        if (hr != S_OK || !profiles) {
            ShowAppWarning(LoadResStringOrThrow(hr == S_FALSE ? kScanIdsNoProfiles : kScanIdsProfilesFailed));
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
            m_showAgain = settings.m_bDisplayDialogAgain;
            m_restriction = settings.m_nScanRestriction;
            if (m_restriction < 0 || m_restriction >= kRestrictionCount)
                m_restriction = 0;

            // The target: the virtual folder that holds the current item, shown in a tree of
            // the catalogue's virtual folders.
            VQVerifyNotNull(m_env.items.get());
            CVQISPtr root;
            ThrowIfFailed(m_env.items->GetRootIS(CVQCatalog::kRootKindDiscs, root));
            VQVerifyNotNull(root.get());
            auto folders = std::make_shared<CVQISFilterDrvNameImpl>();
            folders->AddName(kVirtualFolderDriver);
            auto filter = std::make_shared<CVQISFilterCompositeImpl>(1);
            filter->AddFilter(folders);
            m_target = m_env.current ? m_env.current : root;
            while (m_target && m_target->GetID() != root->GetID() && !folders->Accept(m_target))
                m_target = GetISParent(m_target);
            VQVerifyNotNull(m_target.get());
            m_tree = CGenUITreeISImpl::Create(m_env.items);
            m_tree->SetISFilter(root, filter);
            m_targetCombo->CreateDropDownTree();
            m_targetCombo->SetRootItem(m_tree);
            CGenUITreeItemPtr targetItem;
            VQVerify(m_tree->GetItem(CGenUITreeISImpl::MakeTreeItemKey(m_target->GetID()), targetItem));
            m_targetCombo->SelectItem(targetItem);
            m_drives->Initialize();
            m_drives->RefreshDrives();
            m_scanPath = GetDefaultSourcePath(settings.m_strLastScanPath, Drives());
            m_drives->SelectDrive(m_scanPath);
            ProposeEntryName();
        }
    } catch (const CVQError&) {
        m_failed = true;
    }
    UpdateData(false);
    ShowDriveInfo();
    if (m_failed) {
        // Ended once the modal loop runs (ending before it would leave it waiting).
        QTimer::singleShot(0, this, [this] { done(QDialog::Rejected); });
        return;
    }
    m_nameEdit->setFocus();
    m_nameEdit->selectAll();
}

bool CVQDlgScan::UpdateData(bool save)
{
    if (save) {
        m_entryName = FromQt(m_nameEdit->text());
        SetScanPath(FromQt(m_pathEdit->text()));
        m_eject = m_ejectBox->isChecked();
        m_autoSave = m_autoSaveBox->isChecked();
        m_playSound = m_soundBox->isChecked();
        m_suppressWarnings = m_suppressBox->isChecked();
        m_logScanning = m_logBox->isChecked();
        m_showAgain = m_showAgainBox->isChecked();
        m_restriction = std::max(0, m_restrictions->checkedId());
        return true;
    }
    m_nameEdit->setText(QString::fromStdWString(m_entryName));
    m_pathEdit->setText(QString::fromStdWString(m_scanPath));
    m_ejectBox->setChecked(m_eject);
    m_autoSaveBox->setChecked(m_autoSave);
    m_soundBox->setChecked(m_playSound);
    m_suppressBox->setChecked(m_suppressWarnings);
    m_logBox->setChecked(m_logScanning);
    m_showAgainBox->setChecked(m_showAgain);
    if (QAbstractButton* radio = m_restrictions->button(m_restriction))
        radio->setChecked(true);
    m_ok->setEnabled(!m_scanPath.empty());
    return true;
}

void CVQDlgScan::ProposeEntryName()
{
    if (m_nameEdited)
        return;
    std::wstring name;
    if (!m_scanPath.empty() && VQScan::GetDefaultEntryName(m_scanPath, name))
        m_entryName = name;
}

void CVQDlgScan::ShowDriveInfo()
{
    m_driveTip->SetTipText(DescribeDrive(m_scanPath, Drives()));
}

void CVQDlgScan::SetScanPath(std::wstring path)
{
    if (path != m_scanPath)
        m_folders.clear();
    m_scanPath = std::move(path);
}

void CVQDlgScan::OnDriveChosen()
{
    UpdateData(true); // a typed name is kept
    SetScanPath(m_drives->GetSelectedDrive());
    ProposeEntryName();
    UpdateData(false);
    ShowDriveInfo();
}

void CVQDlgScan::OnDrivesChanged()
{
    UpdateData(true);
    m_drives->RefreshDrives();
    const std::wstring selected = m_drives->GetSelectedDrive();
    if (!selected.empty())
        SetScanPath(selected);
    UpdateData(false);
    ShowDriveInfo();
}

void CVQDlgScan::OnManageProfiles()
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

void CVQDlgScan::OnLogScanningClicked()
{
    if (!m_logBox->isChecked())
        return;
    std::wstring folder;
    if (!GetUserAppDataFolder(ScanText(kIdsAppFolderName), L"", folder))
        folder = L"/";
    if (!folder.empty() && folder.back() != L'/')
        folder += L'/';
    if (!AskScanOkCancel(this, FormatStringID(kIdsConfirmLog, folder + L"scanner.log")))
        m_logBox->setChecked(false);
}

bool CVQDlgScan::ConfirmDriveScan()
{
    std::wstring root;
    if (!Drives().GetRootOf(m_scanPath, root) || root != m_scanPath)
        return true; // a folder below a drive's root is never confirmed
    const UINT type = Drives().GetSystemDriveType(root);
    if (type != DRIVE_FIXED && type != DRIVE_REMOTE)
        return true;
    return AskScanOkCancel(this, ScanText(kIdsConfirmDriveScan));
}

void CVQDlgScan::OnSelectFolders()
{
    UpdateData(true);
    if (m_scanPath.empty())
        return;
    CVQDlgSelectFSFolders picker(m_scanPath, this);
    picker.SetFolders(m_folders);
    const int result = m_env.runModal ? m_env.runModal(picker) : picker.exec();
    if (result == QDialog::Accepted)
        m_folders = picker.GetFolders();
}

bool CVQDlgScan::IsWholePathChosen() const
{
    return m_folders.empty() || (m_folders.size() == 1 && m_folders.front() == m_scanPath);
}

std::vector<std::wstring> CVQDlgScan::GetScanPaths() const
{
    if (m_restriction == 0 || IsWholePathChosen())
        return {m_scanPath};
    return m_folders;
}

void CVQDlgScan::accept()
{
    if (m_failed)
        return;
    UpdateData(true);
    if (m_scanPath.empty())
        return;
    // The whole drive is confirmed, whether asked for or left when no folder was chosen.
    const bool wholeDrive = m_restriction == 0 || (m_restriction == 1 && IsWholePathChosen());
    if (wholeDrive && !ConfirmDriveScan())
        return;
    try {
        CGenUITreePtr model;
        SGenTreeKey key;
        ULONGLONG id = 0;
        if (m_targetCombo->GetSelection(model, key) && model == m_tree && CGenUITreeISImpl::GetIDFromKey(key, id)) {
            CVQISPtr target;
            if (m_tree->GetISFromKey(key, target) && target)
                m_target = target;
        }
        std::shared_ptr<VQScan::CProfile> profile;
        if (!m_picker.GetSelectedProfile(profile) || !profile)
            return;
        m_profile = profile;
        CVQAppSettings& settings = *m_env.settings;
        settings.m_nScanRestriction = m_restriction;
        settings.m_bDisplayDialogAgain = m_showAgain;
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
