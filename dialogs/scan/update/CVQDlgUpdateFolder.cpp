/*
 * Lets the user update a catalogued disc whole or in chosen folders, and turns that choice into
 * scan targets. The folder list and the restriction value are the shared state: the init and
 * drive-change hooks fill them, the picker replaces the folders, and ShowValues and TakeValues
 * carry the restriction to and from the radio buttons. For a disc selected alone, the folders come
 * from a kept record or, failing that, from comparing the medium's directories with the catalogue
 * tree. BuildTargets finally looks up each folder name by name in that tree, giving either the
 * item to update or the ancestor to add below.
 */
#include "dialogs/scan/update/CVQDlgUpdateFolder.h"

#include "core/drives/VQDriveHelpers.h"
#include "core/errors/VQError.h"
#include "core/resources/VQResources.h"
#include "model/collections/ISDriverLookups.h"
#include "model/helpers/ISNameHelpers.h"
#include "model/helpers/ISTreeHelpers.h"
#include "core/text/VQStrHelpers.h"
#include "platform/win/StrConv.h"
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

#include <algorithm>
#include <filesystem>
#include <set>

namespace QBUI {

CVQDlgUpdateFolder::CVQDlgUpdateFolder(SUpdateDialogEnv env, const CVQISCol& items, const CVQCatModuleISPtr& module,
                                       QWidget* parent)
    : CVQDlgUpdateBase(kTemplateId, std::move(env), items, module, parent), m_restrictions(new QButtonGroup(this)),
      m_pick(new QPushButton(QStringLiteral("&Folders..."), this)), m_folderList(new QListWidget(this))
{
    setWindowTitle(QStringLiteral("Update Folders"));
    // Decides for the rest of the dialog where folders come from: proposed from the entry itself,
    // or taken from the selected items.
    m_entryAlone = m_items.GetCount() == 1 && IsSameIS(m_items.GetAt(0), m_entry);
    // A starting value; for an entry alone ProposeEntryFolders sets it again once it knows whether
    // there are folders.
    m_restriction = m_entryAlone ? 0 : 1;

    auto* box = new QGroupBox(QStringLiteral("Update"), this);
    auto* boxLayout = new QVBoxLayout(box);
    const char* texts[] = {"The whole &disc entry", "Only the &folders:"};
    // The button's id in the group is the restriction value itself, so idClicked and checkedId()
    // need no mapping. The widget ids are 601 and 602.
    for (int i = 0; i < 2; ++i) {
        auto* radio = new QRadioButton(QString::fromUtf8(texts[i]), box);
        QBUI::SetWidgetId(radio, kIdRestrictFirst + i);
        m_restrictions->addButton(radio, i);
        boxLayout->addWidget(radio);
    }
    auto* folderRow = new QHBoxLayout;
    m_folderList->setMaximumHeight(80);
    m_folderList->setSelectionMode(QAbstractItemView::NoSelection);
    folderRow->addWidget(m_folderList, 1);
    folderRow->addWidget(m_pick, 0, Qt::AlignTop);
    boxLayout->addLayout(folderRow);
    QBUI::SetWidgetId(m_pick, kIdPickFolders);
    ExtraRows()->addWidget(box);
    AddModeRadios(kIdModeFirst, {"&New and removed items", "New, removed and &changed items",
                                 "&Everything, read again"});

    // idClicked fires on user clicks but not on setChecked(), so ShowValues has to call
    // UpdatePickButton itself.
    connect(m_restrictions, &QButtonGroup::idClicked, this, [this](int id) {
        m_restriction = id;
        UpdatePickButton();
    });
    connect(m_pick, &QPushButton::clicked, this, &CVQDlgUpdateFolder::OnPickFolders);
}

CVQDlgUpdateFolder::~CVQDlgUpdateFolder() = default;

int CVQDlgUpdateFolder::LoadModeSetting(const CVQAppSettings& settings) const
{
    // A stored mode outside 0 to 2 falls back to 0, so -1 or 3 selects the first radio button.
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
    if (m_entryAlone) {
        ProposeEntryFolders();
        return;
    }
    // The selected items, moved onto the chosen drive; items without a path are left out.
    m_folders.clear();
    // Null items are skipped too, so the list can be shorter than the selection. If it ends up
    // empty, IsWholeDrive() holds even with restriction 1.
    for (const CVQISPtr& item : m_items) {
        std::wstring path;
        if (item && GetRerootedPath(item, m_scanPath, path))
            m_folders.push_back(path);
    }
}

// Clearing the list leaves m_restriction as it is; until the picker supplies new folders, an empty
// list means the whole drive.
void CVQDlgUpdateFolder::OnDriveChanged()
{
    // The entry's own folders follow the drive; folders chosen on another drive go.
    if (m_entryAlone)
        ProposeEntryFolders();
    else
        m_folders.clear();
}

namespace {

// A path below the root given by its components joined with '/'.
std::wstring JoinBelow(const std::wstring& root, const std::wstring& below)
{
    // Adds the separator just where it is missing: "/mnt/cd" and "/mnt/cd/" joined with "a" both
    // give "/mnt/cd/a".
    std::wstring path = root;
    if (path.empty() || path.back() != L'/')
        path += L'/';
    return path + below;
}

// The names of the folder's entries on disk, pseudo file systems left out; false when it
// cannot be listed.
bool ListOnDisk(const std::wstring& folder, std::set<std::wstring, CStringLessNoCase>& names)
{
    std::error_code error;
    // The error_code form reports an unreadable folder through error instead of throwing, so the
    // callers can give up the guess quietly.
    std::filesystem::directory_iterator it(qbwin::WideToUtf8(folder), error);
    if (error)
        return false;
    // A failing increment turns the iterator into the end iterator, so the loop stops before its
    // inner test; the final return reports that failure. After false, names may be half filled and
    // must not be used.
    for (; it != std::filesystem::directory_iterator(); it.increment(error)) {
        if (error)
            return false;
        const std::wstring name = qbwin::Utf8ToWide(it->path().filename().string());
        // A pseudo file system is not expected in the catalogue; counted here, it would make a
        // fully catalogued folder look partial.
        if (!IsPseudoFileSystemPath(JoinBelow(folder, name)))
            names.insert(name);
    }
    return !error;
}

// The guess below one item (see GuessEntryFolders): false when it gives up (too deep, too
// many folders, a folder that cannot be listed).
constexpr int kMaxGuessDepth = 32;
constexpr std::size_t kMaxGuessedFolders = 64;

// Walks the catalogue tree and the directories on disk side by side, adding paths in tree order.
// After false, folders can hold a part of the result, which the caller has to drop.
bool GuessBelow(const CVQISPtr& item, const std::wstring& path, int depth, std::vector<std::wstring>& folders)
{
    // The root is depth 0, so depths 0 to 32 are examined and reaching 33 abandons the guess.
    if (depth > kMaxGuessDepth)
        return false;
    std::set<std::wstring, CStringLessNoCase> onDisk;
    if (!ListOnDisk(path, onDisk))
        return false;
    const CVQISColExPtr children = GetISChildrenCol(item);
    std::set<std::wstring, CStringLessNoCase> held;
    for (const CVQISPtr& child : *children)
        held.insert(GetISPathPart(child));
    // One name on disk that the catalogue lacks is enough. Disk {a, b} against catalogue {a} is
    // partial; disk {a} against catalogue {a, b} is not, since vanished names do not matter here.
    const bool partial = std::any_of(onDisk.begin(), onDisk.end(), [&](const std::wstring& name) { return !held.count(name); });
    // A folder between the entry and a scanned path holds only the way down: the medium
    // holds more, or it leads to one folder alone.
    const bool onlyWayDown = children->GetCount() == 1 && IsContainerAtLevel(children->GetAt(0), kISPDLevelStorage);
    // The root is left out because the caller has already found it partial. Suppose the root holds
    // Work and Temp and the entry has Work alone: if Work is catalogued in full with several
    // children, "root/Work" is added and the descent stops there; if one of its names is
    // uncatalogued, the walk goes on into its children. The 64th folder is accepted, the 65th
    // gives up.
    if (depth > 0 && !partial && !onlyWayDown) {
        folders.push_back(path);
        return folders.size() <= kMaxGuessedFolders;
    }
    for (const CVQISPtr& child : *children) {
        const std::wstring name = GetISPathPart(child);
        if (!onDisk.count(name))
            continue; // gone from the medium: nothing to update there
        const std::wstring below = JoinBelow(path, name);
        // An item that is no container at this level cannot be walked further, so its own path
        // becomes the target.
        if (!IsContainerAtLevel(child, kISPDLevelStorage)) {
            folders.push_back(below);
            if (folders.size() > kMaxGuessedFolders)
                return false;
        } else if (!GuessBelow(child, below, depth + 1, folders)) {
            return false;
        }
    }
    return true;
}

} // namespace

// An empty result stands for several cases alike: no entry or root, an unreadable medium, a medium
// held whole, or a guess given up. ProposeEntryFolders takes them all as an update of the whole
// entry.
std::vector<std::wstring> CVQDlgUpdateFolder::GuessEntryFolders(const CVQISPtr& entry, const std::wstring& root)
{
    try {
        std::set<std::wstring, CStringLessNoCase> onDisk;
        if (!entry || root.empty() || !ListOnDisk(root, onDisk))
            return {};
        // The medium holds no more than the catalogue at its root: the entry holds it whole.
        std::set<std::wstring, CStringLessNoCase> held;
        const CVQISColExPtr children = GetISChildrenCol(entry);
        for (const CVQISPtr& child : *children)
            held.insert(GetISPathPart(child));
        // all_of is true for an empty set, so a medium without entries also counts as held whole.
        if (std::all_of(onDisk.begin(), onDisk.end(), [&](const std::wstring& name) { return held.count(name) != 0; }))
            return {};
        std::vector<std::wstring> folders;
        if (!GuessBelow(entry, root, 0, folders))
            return {};
        return folders;
    } catch (const CVQError&) {
        return {};
    }
}

void CVQDlgUpdateFolder::ProposeEntryFolders()
{
    m_folders.clear();
    std::vector<std::wstring> below;
    // Stays S_FALSE when there is no callback or no entry, which leads to the guess below.
    HRESULT kept = S_FALSE;
    if (m_env.entryFolders && m_entry)
        kept = m_env.entryFolders(m_entry->GetID(), below);
    // S_OK with an empty list is an answer too: the whole entry is updated and nothing is guessed.
    // Kept folders are relative to the medium, so they are joined to the drive chosen now.
    if (kept == S_OK) {
        for (const std::wstring& folder : below)
            m_folders.push_back(JoinBelow(m_scanPath, folder));
    } else if (!m_scanPath.empty()) {
        m_folders = GuessEntryFolders(m_entry, m_scanPath);
    }
    // Folders of the entry: only they are updated; none: the whole entry, as for a disc.
    m_restriction = m_folders.empty() ? 0 : 1;
}

// False means that there is nothing to report because the entry was not selected alone. True with
// an empty list means the whole medium; otherwise the folders are relative to their root.
bool CVQDlgUpdateFolder::GetEntryFolders(std::vector<std::wstring>& folders) const
{
    folders.clear();
    if (!m_entryAlone)
        return false;
    if (IsWholeDrive())
        return true;
    for (const std::wstring& folder : m_folders) {
        std::wstring below;
        // Reverses the joining done in ProposeEntryFolders: with the root "/mnt/cd", the folder
        // "/mnt/cd/a/b" becomes "a/b", which fits whatever drive the medium is in next time.
        for (const std::wstring& part : VQScan::SplitPathBelowRoot(folder, VQScan::GetScanPathRoot(folder)))
            below += (below.empty() ? L"" : L"/") + part;
        if (below.empty()) {
            // Folders collected before this one are dropped, as the root already covers them.
            folders.clear();
            return true; // the root itself: the whole medium
        }
        folders.push_back(below);
    }
    return true;
}

void CVQDlgUpdateFolder::TakeValues()
{
    // checkedId() is -1 when no button is checked; that becomes 0, the whole entry.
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
    // The picker needs a callback and a medium in the chosen drive; the list above depends on the
    // restriction alone.
    m_pick->setEnabled(restricted && m_env.pickFolders && !m_scanPath.empty() && IsMediaPresent(m_scanPath, Drives()));
}

void CVQDlgUpdateFolder::OnPickFolders()
{
    UpdateData(true);
    // The picker works on a copy, so m_folders stays untouched when it returns false.
    std::vector<std::wstring> folders = m_folders;
    if (m_env.pickFolders && m_env.pickFolders(this, m_scanPath, folders))
        m_folders = std::move(folders);
    UpdateData(false);
}

bool CVQDlgUpdateFolder::IsWholeDrive() const
{
    // The same condition as in BuildFolderTargets; the two must stay alike, or the question about
    // a whole drive would not match what is then scanned.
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
            // found moves down one level with each name matched and stays put on a miss. If the
            // entry holds a/b and the folder is a/b/c/d, it stops at b and the target is {folder,
            // 0, id of b}. If even the first name is missing, it is the entry itself. A root among
            // several folders has no components and so yields the entry's own id.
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
    // Each folder yields one target, so the list is empty only when an error came before the first
    // one.
    return !targets.empty();
}

} // namespace QBUI
