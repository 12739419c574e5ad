/*
 * Runs the dialog in which the user picks what to scan and where the new entry goes. Values live
 * in members and are copied to and from the controls by UpdateData: handlers save first, change
 * the path or the name, then write everything back and refresh the drive tip. The scan path drives
 * the rest, since the proposed name, the chosen folders and the catalogue lookup of the medium all
 * depend on it. InitValues must come before the first write to the controls, and PrepareAccept
 * judges the saved members, so the controls must be saved before it.
 */
#include "dialogs/scan/scan/CVQDlgScan.h"

#include "core/drives/VQDriveHelpers.h"
#include "core/errors/VQError.h"
#include "core/resources/VQResources.h"
#include "dialogs/scan/folders/CVQDlgSelectFSFolders.h"
#include "model/filters/CVQISFilterCompositeImpl.h"
#include "model/filters/CVQISFilterDrvNameImpl.h"
#include "model/item/ISParentChain.h"
#include "catalog/catalog/CVQCatalog.h"
#include "catalog/items/CVQCatalogDiscEntriesReader.h"
#include "uifw/markup/VQMarkupText.h"
#include "platform/drives/CDriveDeviceI.h"
#include "platform/ui/widgets/WidgetIds.h"
#include "scan/scanner/ScanPathRoots.h"
#include "services/settings/CVQAppSettings.h"
#include "uifw/routing/VQHandlerGuard.h"
#include "uifw/widgets/combos/CComboBoxDrivesList.h"
#include "uifw/widgets/combos/CComboBoxTree.h"
#include "uifw/widgets/drives/CMountTableWatcher.h"
#include "uifw/widgets/markup/CStaticDlgTip.h"
#include "uifw/routing/CCmdUI.h"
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
#include <QVBoxLayout>



namespace QBUI {

namespace {

constexpr UINT kIdsMediumNew = 611;
constexpr UINT kIdsMediumCatalogued = 612;
// Both the number of radio buttons and the exclusive upper limit for a restriction read from the
// settings.
constexpr int kRestrictionCount = 3;
// Items of this driver are the folders offered as targets, and they also stop the walk up from the
// current item in InitValues.
constexpr const wchar_t* kVirtualFolderDriver = L"DrvVD";

std::wstring FromQt(const QString& text)
{
    return text.toStdWString();
}

} // namespace

// The base is constructed before m_env, so it reads env before the move empties it; the parameter
// must not be used in the body.
CVQDlgScan::CVQDlgScan(SScanDialogEnv env, QWidget* parent)
    : CVQDlgScanBaseT<CVQDlgScanI>(kTemplateId, env, parent), m_env(std::move(env)),
      m_nameEdit(WithId(new QLineEdit(this), kIdEntryName)),
      m_targetCombo(WithId(new CComboBoxTree(this), kIdTarget)),
      m_showAgainBox(WithId(new QCheckBox(QStringLiteral("Show this dialog &again"), this), kIdShowAgain)),
      m_restrictions(new QButtonGroup(this)),
      m_foldersButton(WithId(new QPushButton(QStringLiteral("Choose &folders..."), this), kIdSelectFolders))
{
    setWindowTitle(QStringLiteral("Scan"));
    // The position of a text is its button id and also the number stored in the settings, so a new
    // order would change what a saved restriction means.
    const char* restrictionTexts[kRestrictionCount] = {"The &whole drive", "The &chosen folders",
                                                       "The chosen folders under the &disc entry"};
    auto* restrictionBox = new QGroupBox(QStringLiteral("Scan"), this);
    auto* restrictionLayout = new QVBoxLayout(restrictionBox);
    for (int i = 0; i < kRestrictionCount; ++i) {
        auto* radio = WithId(new QRadioButton(QString::fromUtf8(restrictionTexts[i]), restrictionBox),
                                 kIdRestrictFirst + i);
        m_restrictions->addButton(radio, i);
        restrictionLayout->addWidget(radio);
    }
    restrictionLayout->addWidget(m_foldersButton, 0, Qt::AlignLeft);

    auto* form = new QFormLayout;
    // The drive list, the path field and the tip belong to the base and exist by now; only their
    // place in the layout is decided here.
    form->addRow(QStringLiteral("&Drive:"), m_drives);
    form->addRow(QStringLiteral("Pa&th:"), m_pathEdit);
    form->addRow(m_driveTip);
    form->addRow(QStringLiteral("&Name:"), m_nameEdit);
    form->addRow(QStringLiteral("&Under:"), m_targetCombo);
    AddProfileRows(form);
    QVBoxLayout* checks = MakeOptionChecks();
    checks->addWidget(m_showAgainBox);
    auto* options = new QHBoxLayout;
    options->addWidget(restrictionBox);
    options->addLayout(checks);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(options);
    layout->addWidget(MakeButtons());

    // textEdited is sent for typing only, not for setText, so a name written by UpdateData does
    // not count as the user's own.
    connect(m_nameEdit, &QLineEdit::textEdited, this, [this] { m_nameEdited = true; });
    connect(m_pathEdit, &QLineEdit::editingFinished, this, [this] {
        TakeScanPath(FromQt(m_pathEdit->text()));
        ShowDriveInfo();
    });
    // A typed folder is what is scanned: "The whole drive" gives way to the path, and comes
    // back when the text is a drive's root again (unless the user chose meanwhile).
    connect(m_pathEdit, &QLineEdit::textEdited, this, [this](const QString& text) {
        // With a drive root "/mnt/usb/", typing "/mnt/usb/docs" moves button 0 to button 1 and
        // sets the flag; going back to "/mnt/usb" moves it to 0 again. An emptied field counts as
        // no folder too.
        const bool folder = IsTypedFolder(FromQt(text));
        const int wanted = folder ? 1 : 0;
        // A folder only replaces "The whole drive", and a root only undoes a switch that typing
        // made, so a restriction the user picked stays.
        if (folder ? m_restrictions->checkedId() != 0 : !m_typingChoseFolders)
            return;
        if (QAbstractButton* radio = m_restrictions->button(wanted))
            radio->setChecked(true);
        m_typingChoseFolders = folder;
    });
    // idClicked comes from a user's click and not from setChecked, so the switch made by typing
    // does not clear its own flag.
    connect(m_restrictions, &QButtonGroup::idClicked, this, [this] { m_typingChoseFolders = false; });
    connect(m_drives, qOverload<int>(&QComboBox::activated), this, &CVQDlgScan::OnDriveChosen);
    connect(m_foldersButton, &QPushButton::clicked, this, &CVQDlgScan::OnSelectFolders);
    m_driveTip->SetHyperlinkHandler([this](const std::wstring& tag) { return OnEntryLink(tag); });
    // Without items there is no reader, and ShowDriveInfo then reports each readable medium as
    // new.
    if (m_env.items)
        m_discEntries = std::make_unique<CVQCatalogDiscEntriesReader>(m_env.items);
    // The dialog is the watcher's Qt parent and deletes it, so no member keeps it.
    auto* mounts = new RKUIMFC::CMountTableWatcher(this, m_env.mountTable);
    connect(mounts, &RKUIMFC::CMountTableWatcher::MountsChanged, this, [this] { OnDrivesChanged(); });
    // The folders are chosen in restriction 1 on a path whose medium is there.
    Support().AddUpdateHandler(kIdSelectFolders, [this](CCmdUI& ui) {
        ui.Enable(m_restrictions->checkedId() == 1 && !m_pathEdit->text().isEmpty() &&
                  IsMediaPresent(FromQt(m_pathEdit->text()), Drives()));
    });
}

CVQDlgScan::~CVQDlgScan() = default;

void CVQDlgScan::OnInitDialog()
{
    // The base initialises first; if that failed, the focus is left alone.
    CVQDlgScanBase::OnInitDialog();
    if (HasFailed())
        return;
    m_nameEdit->setFocus();
    // With the text selected, the first key typed replaces the proposed name.
    m_nameEdit->selectAll();
}

// Fills the members and the two drop-down lists from the settings and the catalogue. The name, the
// check box and the radio buttons are not touched here; UpdateData(false) shows them.
void CVQDlgScan::InitValues(const CVQAppSettings& settings)
{
    m_showAgain = settings.m_bDisplayDialogAgain;
    m_restriction = settings.m_nScanRestriction;
    // A stored value outside 0 to 2 falls back to the whole drive, so the button lookup in
    // UpdateData finds a radio.
    if (m_restriction < 0 || m_restriction >= kRestrictionCount)
        m_restriction = 0;

    // The target: the virtual folder that holds the current item, shown in a tree of the
    // catalogue's virtual folders.
    VQVerifyNotNull(m_env.items.get());
    CVQISPtr root;
    ThrowIfFailed(m_env.items->GetRootIS(CVQCatalog::kRootKindDiscs, root));
    VQVerifyNotNull(root.get());
    auto folders = std::make_shared<CVQISFilterDrvNameImpl>();
    folders->AddName(kVirtualFolderDriver);
    auto filter = std::make_shared<CVQISFilterCompositeImpl>(1);
    filter->AddFilter(folders);
    // The walk starts at the current item and goes up until it meets a virtual folder or the root.
    // A file on a disc inside a virtual folder passes the file and the disc and stops at that
    // folder.
    m_target = m_env.current ? m_env.current : root;
    // The root is recognised by its id, because the walk may reach it through another object.
    // Running out of parents ends the loop with null, which the check below rejects.
    while (m_target && m_target->GetID() != root->GetID() && !folders->Accept(m_target))
        m_target = GetISParent(m_target);
    VQVerifyNotNull(m_target.get());
    m_tree = CGenUITreeISImpl::Create(m_env.items);
    m_tree->SetISFilter(root, filter);
    m_targetCombo->CreateDropDownTree();
    m_targetCombo->SetRootItem(m_tree);
    CGenUITreeItemPtr targetItem;
    // The target has to be found in the filtered tree, or initialising fails here rather than
    // showing a wrong selection.
    VQVerify(m_tree->GetItem(CGenUITreeISImpl::MakeTreeItemKey(m_target->GetID()), targetItem));
    m_targetCombo->SelectItem(targetItem);
    m_drives->Initialize();
    // The list is filled before the default path is worked out and its drive selected.
    m_drives->RefreshDrives();
    m_scanPath = GetDefaultSourcePath(settings.m_strLastScanPath, Drives());
    m_drives->SelectDrive(m_scanPath);
    // Needs m_scanPath, so it comes after the path is set.
    ProposeEntryName();
}

bool CVQDlgScan::UpdateData(bool save)
{
    if (save) {
        m_entryName = FromQt(m_nameEdit->text());
        CVQDlgScanBase::UpdateData(true);
        m_showAgain = m_showAgainBox->isChecked();
        // checkedId gives -1 when no button is checked, which is saved as 0, the whole drive.
        m_restriction = std::max(0, m_restrictions->checkedId());
        return true;
    }
    m_nameEdit->setText(QString::fromStdWString(m_entryName));
    CVQDlgScanBase::UpdateData(false);
    m_showAgainBox->setChecked(m_showAgain);
    if (QAbstractButton* radio = m_restrictions->button(m_restriction))
        radio->setChecked(true);
    return true;
}

void CVQDlgScan::ProposeEntryName()
{
    // Once the user has typed a name, no later drive change replaces it.
    if (m_nameEdited)
        return;
    // The name goes to a local first, so an empty path or a failed lookup keeps the previous one.
    std::wstring name;
    if (!m_scanPath.empty() && VQScan::GetDefaultEntryName(m_scanPath, name))
        m_entryName = name;
}

void CVQDlgScan::ShowDriveInfo()
{
    bool readable = false;
    // The description is plain text and is escaped, so a "<" in a volume label cannot be read as
    // markup.
    std::wstring markup = VQMarkup::EscapeText(DescribeDrive(m_scanPath, Drives(), &readable));
    // Whether the medium is catalogued already: its volume against every disc entry's.
    m_foundEntry = 0;
    if (readable) {
        const bool found = m_discEntries && m_discEntries->FindDiscEntryForPath(m_scanPath, m_foundEntry);
        if (!found)
            m_foundEntry = 0;
        // The catalogued notice is added as markup so that links in it work; the one for a new
        // medium is escaped as text. An empty resource adds no second line.
        std::wstring notice;
        LoadResString(found ? kIdsMediumCatalogued : kIdsMediumNew, notice);
        if (!notice.empty())
            markup += L"<LineBreak/>" + (found ? notice : VQMarkup::EscapeText(notice));
    }
    m_driveTip->SetTipMarkup(markup);
}

bool CVQDlgScan::OnEntryLink(const std::wstring& tag)
{
    // An entry that cannot be read leaves the dialog open, and the user is told why.
    RunUserActionGuarded(L"CVQDlgScan::OnEntryLink", [&] {
        // The entry is loaded before the dialog closes: a throw up to here skips done, while
        // followEntry runs only after it.
        VQVerify(m_foundEntry != 0 && m_env.items);
        CVQISPtr entry;
        ThrowIfFailed(m_env.items->GetIS(m_foundEntry, entry));
        VQVerifyNotNull(entry.get());
        done(QDialog::Rejected);
        if (m_env.followEntry)
            m_env.followEntry(tag, entry);
    });
    return true;
}

void CVQDlgScan::TakeScanPath(std::wstring path)
{
    // The comparison is on exact text, so even an added trailing slash forgets the chosen folders.
    // The same path again keeps them.
    if (path != m_scanPath)
        m_folders.clear();
    m_scanPath = std::move(path);
}

void CVQDlgScan::OnDriveChosen()
{
    UpdateData(true); // a typed name is kept
    // Comes after the save, so the selected drive overrides whatever path the save took over.
    TakeScanPath(m_drives->GetSelectedDrive());
    ProposeEntryName();
    UpdateData(false);
    ShowDriveInfo();
}

void CVQDlgScan::OnDrivesChanged()
{
    // Saving first keeps unsaved edits, which UpdateData(false) below would otherwise overwrite
    // with old member values.
    UpdateData(true);
    m_drives->RefreshDrives();
    const std::wstring selected = m_drives->GetSelectedDrive();
    // With no drive selected after the refresh, the previous path and its folders stay.
    if (!selected.empty())
        TakeScanPath(selected);
    UpdateData(false);
    ShowDriveInfo();
}

void CVQDlgScan::OnSelectFolders()
{
    UpdateData(true);
    if (m_scanPath.empty())
        return;
    CVQDlgSelectFSFolders picker(m_scanPath, this);
    picker.SetFolders(m_folders);
    // The picker starts with the earlier choice, and anything but Accepted leaves that choice as
    // it was.
    const int result = m_env.runModal ? m_env.runModal(picker) : picker.exec();
    if (result == QDialog::Accepted)
        m_folders = picker.GetFolders();
}

bool CVQDlgScan::IsTypedFolder(const std::wstring& path) const
{
    if (path.empty())
        return false;
    // A drive is its root, with or without the trailing separator.
    std::wstring root;
    const std::wstring folder = path.back() == L'/' ? path : path + L'/';
    // With a root "/mnt/usb/", "/mnt/usb" gains its slash and equals it, so the result is false;
    // "/mnt/usb/docs" differs and gives true. A path on no known drive also gives true.
    return !Drives().GetRootOf(path, root) || root != folder;
}

bool CVQDlgScan::IsWholePathChosen() const
{
    return m_folders.empty() || (m_folders.size() == 1 && m_folders.front() == m_scanPath);
}

std::vector<std::wstring> CVQDlgScan::GetScanPaths() const
{
    // The path stands in when no folders were chosen, so the list is never empty. Folders picked
    // earlier are ignored under restriction 0 but stay in m_folders.
    if (m_restriction == 0 || IsWholePathChosen())
        return {m_scanPath};
    return m_folders;
}

bool CVQDlgScan::PrepareAccept()
{
    // The whole drive is confirmed, whether asked for or left when no folder was chosen.
    const bool wholeDrive = m_restriction == 0 || (m_restriction == 1 && IsWholePathChosen());
    // Refusing returns before the target is touched. Restriction 2 does not ask here.
    if (wholeDrive && !ConfirmDriveScan())
        return false;
    CGenUITreePtr model;
    SGenTreeKey key;
    ULONGLONG id = 0;
    // The selection counts only if it comes from this dialog's tree and its key holds an item id.
    // Otherwise, or if the item cannot be loaded, the target set by InitValues stays.
    if (m_targetCombo->GetSelection(model, key) && model == m_tree && CGenUITreeISImpl::GetIDFromKey(key, id)) {
        CVQISPtr target;
        if (m_tree->GetISFromKey(key, target) && target)
            m_target = target;
    }
    return true;
}

void CVQDlgScan::StoreValues(CVQAppSettings& settings)
{
    // These are the two values InitValues reads back for the next dialog; the name and the target
    // are not kept here.
    settings.m_nScanRestriction = m_restriction;
    settings.m_bDisplayDialogAgain = m_showAgain;
}

} // namespace QBUI
