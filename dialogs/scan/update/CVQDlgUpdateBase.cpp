/*
 * Carries the drive, medium and target handling of an update dialog and leaves the modes, settings
 * and targets to virtual hooks. The state turns on m_scanPath: start-up, a chosen drive, a typed
 * path and a changed drive list each set it and then recompute m_mediumMatches from it.
 * UpdateData(true) gathers the controls into members and UpdateData(false) shows the members
 * again. On OK, PrepareAccept checks the medium once more and builds a pending target list;
 * StoreValues then makes that list and the marks visible to the getters.
 */
#include "dialogs/scan/update/CVQDlgUpdateBase.h"

#include "core/drives/VQDriveHelpers.h"
#include "core/errors/VQError.h"
#include "core/resources/VQResources.h"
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
#include "uifw/widgets/markup/CStaticDlgTip.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace QBUI {

namespace {

constexpr UINT kUpdIdsMediumMatches = 614;
constexpr UINT kUpdIdsOtherMediumTip = 615;
constexpr UINT kUpdCheckAllIcon = 286;

// The path with its trailing separators taken off (a root keeps its first character).
std::wstring WithoutTrailingSlash(std::wstring path)
{
    while (path.size() > 1 && path.back() == L'/')
        path.pop_back();
    return path;
}

} // namespace

// The base class is initialised before the members, so it gets its copy of env while env is still
// whole; only then is env moved into m_env.
CVQDlgUpdateBase::CVQDlgUpdateBase(UINT templateId, SUpdateDialogEnv env, const CVQISCol& items,
                                   const CVQCatModuleISPtr& module, QWidget* parent)
    : CVQDlgScanBaseT<CVQDlgUpdateI>(templateId, env, parent), m_env(std::move(env)), m_items(items), m_module(module),
      m_exclusions(WithId(new CPropDescCheckCombo(this), kIdExclusions)),
      m_checkAll(WithId(new QToolButton(this), kIdCheckAll)), m_modes(new QButtonGroup(this)),
      m_modeLayout(nullptr), m_extraRows(new QVBoxLayout)
{
    // MatchesMedium reads item 0 unguarded, so an empty selection must stop here. Only the first
    // item decides the entry; the others are not checked for an origin.
    VQVerify(!m_items.IsEmpty());
    VQVerifyNotNull(m_module.get());
    VQVerify(FindISInfoOriginOwner(m_items.GetAt(0), m_entry));

    // A click leaves the keyboard focus where it was, and tabbing passes the button over.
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
    // The field of this row is a layout, for which QFormLayout sets no buddy by itself; without
    // this line Alt+K would not reach the combo.
    keepLabel->setBuddy(m_exclusions);
    form->addRow(keepLabel, keepRow);
    AddProfileRows(form);

    auto* modeBox = new QGroupBox(QStringLiteral("How thoroughly"), this);
    m_modeLayout = new QVBoxLayout(modeBox);
    QVBoxLayout* checks = MakeOptionChecks();
    checks->addStretch(1);
    auto* options = new QHBoxLayout;
    options->addWidget(modeBox);
    options->addLayout(checks);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    // Still empty here; rows that derived dialogs add later appear between the form and the modes.
    layout->addLayout(m_extraRows);
    layout->addLayout(options);
    layout->addWidget(MakeButtons());

    // editingFinished also fires when the field loses focus with its text unchanged, which is why
    // OnPathTyped compares the path. The combo's activated signal comes from user choices only, so
    // selecting a drive in code does not run OnDriveChosen.
    connect(m_pathEdit, &QLineEdit::editingFinished, this, &CVQDlgUpdateBase::OnPathTyped);
    connect(m_drives, qOverload<int>(&QComboBox::activated), this, &CVQDlgUpdateBase::OnDriveChosen);
    connect(m_checkAll, &QToolButton::clicked, this, [this] { m_exclusions->ToggleCheckAll(); });
}

CVQDlgUpdateBase::~CVQDlgUpdateBase() = default;

// Each radio gets two numbers: its widget id, firstId + i, and its group id, i, which is the mode
// itself. With firstId 605, the second radio is widget 606 and mode 1. Group ids start at 0 in
// each call, so this is meant for one call per dialog.
void CVQDlgUpdateBase::AddModeRadios(int firstId, const std::vector<const char*>& texts)
{
    QWidget* box = m_modeLayout->parentWidget();
    for (std::size_t i = 0; i < texts.size(); ++i) {
        auto* radio = WithId(new QRadioButton(QString::fromUtf8(texts[i]), box), firstId + static_cast<int>(i));
        m_modes->addButton(radio, static_cast<int>(i));
        m_modeLayout->addWidget(radio);
    }
    m_modeLayout->addStretch(1);
}

std::vector<std::wstring> CVQDlgUpdateBase::GetUpdatePaths() const
{
    std::vector<std::wstring> paths;
    for (const SUpdateDlgEntry& target : m_targets)
        paths.push_back(target.path);
    // Before OK there are no targets yet, so the chosen path stands in for them; with no path
    // either, the list is empty.
    if (paths.empty() && !m_scanPath.empty())
        paths.push_back(m_scanPath);
    return paths;
}

std::uint64_t CVQDlgUpdateBase::GetParentISID() const
{
    return m_entry ? m_entry->GetID() : 0;
}

// Compares the medium now at path with the origin of the first item alone. A drive without a
// medium is ruled out before an origin is created for it.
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
        // A CVQError on the way, such as from a medium that cannot be read, counts as no match and
        // does not reach the caller.
        return false;
    }
}

// With the old mount point "/media/cd" and newRoot "/mnt/usb/", "/media/cd/docs/a.txt" leaves
// "docs/a.txt" below the root and becomes "/mnt/usb/docs/a.txt". The path argument is written only
// on success.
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
    // A matching prefix is not enough: "/media/cd2/x" starts with "/media/cd", but the next
    // character is not a separator, so it is refused. The root "/" is exempt because it already
    // ends in the separator.
    if (physical.compare(0, oldRoot.size(), oldRoot) != 0 ||
        (physical.size() > oldRoot.size() && physical[oldRoot.size()] != L'/' && oldRoot != L"/"))
        return false;
    std::wstring below = physical.substr(oldRoot.size());
    if (!below.empty() && below.front() == L'/')
        below.erase(0, 1);
    // Joining onto "/" in the general way would give a double slash. An item that is the mount
    // point itself gets newRoot exactly as passed in, trailing slash included.
    path = root == L"/" ? L"/" + below : (below.empty() ? newRoot : root + L'/' + below);
    return true;
}

void CVQDlgUpdateBase::OnInitDialog()
{
    CVQDlgScanBase::OnInitDialog();
    try {
        const std::shared_ptr<const SResImage> icon = LoadIconFromCommonRC(kUpdCheckAllIcon, 1);
        QPixmap pixmap;
        if (icon && icon->png && pixmap.loadFromData(icon->png->data(), static_cast<uint>(icon->png->size()), "PNG"))
            m_checkAll->setIcon(QIcon(pixmap));
    } catch (const CVQRCError&) {
        m_checkAll->setText(QStringLiteral("*"));
    }
}

// The order matters: the combo needs its rows before the stored marks can be set, and the drive
// list must be filled before a drive is selected. OnInitTargets runs last, so derived dialogs find
// the path, the match flag and the mode ready.
void CVQDlgUpdateBase::InitValues(const CVQAppSettings& settings)
{
    m_exclusions->Fill();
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
        m_scanPath = GetDefaultSourcePath(settings.m_strLastScanPath, Drives());
    m_drives->SelectDrive(m_scanPath);
    // Computed for the final path, since the fallback proposal has not been compared with the
    // items' medium.
    m_mediumMatches = MatchesMedium(m_scanPath);
    m_mode = LoadModeSetting(settings);
    m_exclusions->SetSelectionString(settings.m_strUpdateCleanerExclusions);
    OnInitTargets();
}

bool CVQDlgUpdateBase::UpdateData(bool save)
{
    CVQDlgScanBase::UpdateData(save);
    if (save) {
        // checkedId is -1 while no radio is checked; that becomes mode 0.
        m_mode = std::max(0, m_modes->checkedId());
        TakeValues();
        return true;
    }
    // For a mode without a radio the group returns null, and the radios stay as they are.
    if (QAbstractButton* radio = m_modes->button(m_mode))
        radio->setChecked(true);
    ShowValues();
    return true;
}

void CVQDlgUpdateBase::ShowDriveInfo()
{
    std::wstring text = DescribeDrive(m_scanPath, Drives());
    if (!m_scanPath.empty())
        text += L'\n' + LoadText(m_mediumMatches ? kUpdIdsMediumMatches : kUpdIdsOtherMediumTip);
    m_driveTip->SetTipText(text);
}

// Saving first keeps the user's other edits, because UpdateData(false) redraws from the members.
// The path taken by that save is then replaced by the chosen drive. OnDriveChanged runs before the
// redraw so that what a derived dialog changes there is shown.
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
    // The path follows whichever drive is selected after the refresh, so a path typed earlier
    // gives way to it.
    m_scanPath = m_drives->GetSelectedDrive();
    OnDriveChanged();
    m_mediumMatches = MatchesMedium(m_scanPath);
    UpdateData(false);
    ShowDriveInfo();
}

bool CVQDlgUpdateBase::ConfirmOtherMedium()
{
    if (m_mediumMatches)
        return true;
    // Another medium loses every catalogued item it does not hold: Cancel is the default.
    QBUI::CTaskDialog box(this);
    box.SetContent(QString::fromStdWString(LoadText(kIdsOtherMedium)));
    box.SetMainIcon(QBUI::CTaskDialog::Icon::Warning);
    box.AddCommonButton(QBUI::kIdOk);
    box.AddCommonButton(QBUI::kIdCancel);
    box.SetDefaultButton(QBUI::kIdCancel);
    return box.DoModal() == QBUI::kIdOk;
}

bool CVQDlgUpdateBase::PrepareAccept()
{
    if (!ConfirmBeforeMedium())
        return false;
    // The medium may have been swapped since the last check, so the flag is renewed before the
    // question depends on it.
    m_mediumMatches = MatchesMedium(m_scanPath);
    if (!ConfirmOtherMedium())
        return false;
    // Targets are built into a separate list, so a refused OK leaves the list behind GetEntries
    // untouched.
    m_pendingTargets.clear();
    return BuildTargets(m_pendingTargets);
}

// Relies on PrepareAccept having filled the pending list, which is moved out here. The marks are
// kept as typed lists for the update command and as one string for the next dialog.
void CVQDlgUpdateBase::StoreValues(CVQAppSettings& settings)
{
    m_targets = std::move(m_pendingTargets);
    m_keptAttributes = m_exclusions->GetCheckedAttributes();
    m_excludedModules = m_exclusions->GetCheckedModules();
    StoreSettings(settings);
    settings.m_strUpdateCleanerExclusions = m_exclusions->GetSelectionString();
}

} // namespace QBUI
