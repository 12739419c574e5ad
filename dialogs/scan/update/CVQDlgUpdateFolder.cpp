#include "dialogs/scan/update/CVQDlgUpdateFolder.h"

#include "core/drives/VQDriveHelpers.h"
#include "core/errors/VQError.h"
#include "core/resources/VQResources.h"
#include "model/helpers/ISTreeHelpers.h"
#include "platform/drives/CDriveDeviceI.h"
#include "platform/ui/taskdialog/TaskDialogIds.h"
#include "platform/ui/widgets/WidgetIds.h"
#include "scan/scanner/ScanPathRoots.h"
#include "services/settings/CVQAppSettings.h"
#include "uifw/widgets/taskbox/VQTaskMessageBox.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace QBUI {

CVQDlgUpdateFolder::CVQDlgUpdateFolder(SUpdateDialogEnv env, const CVQISCol& items, const CVQCatModuleISPtr& module,
                                       QWidget* parent)
    : CVQDlgUpdateBase(kTemplateId, std::move(env), items, module, parent), m_restrictions(new QButtonGroup(this)),
      m_pick(new QPushButton(QStringLiteral("&Folders..."), this)), m_folderList(new QListWidget(this))
{
    setWindowTitle(QStringLiteral("Update Folders"));
    m_restriction = m_items.GetCount() == 1 && IsSameIS(m_items.GetAt(0), m_entry) ? 0 : 1;

    auto* box = new QGroupBox(QStringLiteral("Update"), this);
    auto* boxLayout = new QVBoxLayout(box);
    const char* texts[] = {"The whole &disc entry", "Only the &folders:"};
    for (int i = 0; i < 2; ++i) {
        auto* radio = new QRadioButton(QString::fromUtf8(texts[i]), box);
        qbui::SetWidgetId(radio, kIdRestrictFirst + i);
        m_restrictions->addButton(radio, i);
        boxLayout->addWidget(radio);
    }
    auto* folderRow = new QHBoxLayout;
    m_folderList->setMaximumHeight(80);
    m_folderList->setSelectionMode(QAbstractItemView::NoSelection);
    folderRow->addWidget(m_folderList, 1);
    folderRow->addWidget(m_pick, 0, Qt::AlignTop);
    boxLayout->addLayout(folderRow);
    qbui::SetWidgetId(m_pick, kIdPickFolders);
    ExtraRows()->addWidget(box);
    AddModeRadios(kIdModeFirst, {"&New and removed items", "New, removed and &changed items",
                                 "&Everything, read again"});

    connect(m_restrictions, &QButtonGroup::idClicked, this, [this](int id) {
        m_restriction = id;
        UpdatePickButton();
    });
    connect(m_pick, &QPushButton::clicked, this, &CVQDlgUpdateFolder::OnPickFolders);
}

CVQDlgUpdateFolder::~CVQDlgUpdateFolder() = default;

int CVQDlgUpdateFolder::LoadModeSetting(const CVQAppSettings& settings) const
{
    const int mode = settings.m_nUpdateModeFolder;
    return mode >= 0 && mode < kModeCount ? mode : 0;
}

void CVQDlgUpdateFolder::StoreSettings(CVQAppSettings& settings) const
{
    settings.m_nUpdateRestriction = m_restriction;
    settings.m_nUpdateModeFolder = m_mode;
}

void CVQDlgUpdateFolder::OnInitTargets()
{
    // The selected items, moved onto the chosen drive; items without a path are left out.
    m_folders.clear();
    for (const CVQISPtr& item : m_items) {
        std::wstring path;
        if (item && GetRerootedPath(item, m_scanPath, path))
            m_folders.push_back(path);
    }
}

void CVQDlgUpdateFolder::OnDriveChanged()
{
    m_folders.clear();
}

void CVQDlgUpdateFolder::TakeValues()
{
    m_restriction = std::max(0, m_restrictions->checkedId());
}

void CVQDlgUpdateFolder::ShowValues()
{
    if (QAbstractButton* radio = m_restrictions->button(m_restriction))
        radio->setChecked(true);
    m_folderList->clear();
    for (const std::wstring& folder : m_folders)
        m_folderList->addItem(QString::fromStdWString(folder));
    UpdatePickButton();
}

void CVQDlgUpdateFolder::UpdatePickButton()
{
    const bool restricted = m_restriction == 1;
    m_folderList->setEnabled(restricted);
    m_pick->setEnabled(restricted && m_env.pickFolders && !m_scanPath.empty() && IsMediaPresent(m_scanPath, Drives()));
}

void CVQDlgUpdateFolder::OnPickFolders()
{
    UpdateData(true);
    std::vector<std::wstring> folders = m_folders;
    if (m_env.pickFolders && m_env.pickFolders(this, m_scanPath, folders))
        m_folders = std::move(folders);
    UpdateData(false);
}

bool CVQDlgUpdateFolder::IsWholeDrive() const
{
    return m_restriction == 0 || m_folders.empty() || (m_folders.size() == 1 && VQScan::IsScanPathRoot(m_folders[0]));
}

bool CVQDlgUpdateFolder::ConfirmBeforeMedium()
{
    if (!IsWholeDrive())
        return true;
    // A whole fixed or network drive takes long: asked first.
    return ConfirmDriveScan();
}

std::vector<SUpdateDlgEntry> CVQDlgUpdateFolder::BuildFolderTargets(const CVQISPtr& entry, int restriction,
                                                                    const std::vector<std::wstring>& folders,
                                                                    const std::wstring& scanPath)
{
    std::vector<SUpdateDlgEntry> targets;
    try {
        VQVerifyNotNull(entry.get());
        if (restriction == 0 || folders.empty() || (folders.size() == 1 && VQScan::IsScanPathRoot(folders[0]))) {
            targets.push_back({scanPath, entry->GetID(), 0});
            return targets;
        }
        for (const std::wstring& folder : folders) {
            // The scanner adds a new folder by the same components below the entry.
            const std::vector<std::wstring> components =
                VQScan::SplitPathBelowRoot(folder, VQScan::GetScanPathRoot(folder));
            CVQISPtr found = entry;
            bool complete = true;
            for (const std::wstring& name : components) {
                CVQISPtr child;
                if (!FindISChildByName(found, name, &child) || !child) {
                    complete = false;
                    break;
                }
                found = child;
            }
            if (complete)
                targets.push_back({folder, found->GetID(), 0});
            else
                targets.push_back({folder, 0, found->GetID()});
        }
    } catch (const CVQError&) {
        // The list ends where it could not go on.
    }
    return targets;
}

bool CVQDlgUpdateFolder::BuildTargets(std::vector<SUpdateDlgEntry>& targets)
{
    targets = BuildFolderTargets(m_entry, m_restriction, m_folders, m_scanPath);
    return !targets.empty();
}

} // namespace QBUI
