/*
 * Lists the stored scan profiles and lets the user add, edit and delete them. OnInitDialog gets
 * the manager from the loader and gives it to the picker, which holds it for the later actions.
 * New and edit run the editor sheet on a detached profile and touch the catalogue only once the
 * sheet is accepted; then they save, refill the list and update the buttons. The "none" row can be
 * the source of a new profile but cannot be edited or deleted.
 */
#include "dialogs/scan/profiles/CVQDlgManageScanProfiles.h"

#include "core/archive/VQPropSetHelpers.h"
#include "core/errors/VQError.h"
#include "core/resources/VQResources.h"
#include "dialogs/scan/pages/CScanProfileSheet.h"
#include "dialogs/scan/pages/CVQPropPageCOConfigUICDDBImpl.h"
#include "dialogs/scan/pages/CVQPropPageCOConfigUIDefaultImpl.h"
#include "dialogs/scan/pages/CVQPropPageCOConfigUIFTIndexImpl.h"
#include "dialogs/scan/pages/CVQPropPageScanProfileCommon.h"
#include "dialogs/scan/pages/CVQPropPageScanProfileServices.h"
#include "dialogs/scan/profiles/ScanProfileLists.h"
#include "model/coreobjects/CCoreObjectsCol.h"
#include "platform/ui/taskdialog/TaskDialogIds.h"
#include "platform/ui/widgets/WidgetIds.h"
#include "scan/profiles/ProfileDuplication.h"
#include "uifw/routing/VQHandlerGuard.h"
#include "uifw/widgets/dialogs/VQDialogTexts.h"
#include "uifw/widgets/errorboxes/VQAppErrorBoxes.h"
#include "uifw/widgets/markup/CStaticDlgTip.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>

namespace QBUI {

namespace {

constexpr UINT kIdsNoProfileStorage = 7135;
constexpr UINT kIdsProfilesNotLoaded = 7145;
constexpr UINT kIdsConfirmDelete = 9506;
constexpr UINT kTipBitmap = 284;
// Every new profile gets a list for archives of this kind.
constexpr const wchar_t* kArchiveSpace7Z = L"ISPDSpace7Z";

QPushButton* MakeButton(QWidget* parent, int id, const char* text)
{
    auto* button = new QPushButton(QString::fromUtf8(text), parent);
    QBUI::SetWidgetId(button, id);
    return button;
}

// A profile to edit in the sheet: the lists, name, description and GUID of the source.
std::shared_ptr<VQScan::CProfile> EditCopyOf(const VQScan::CProfile& source)
{
    auto copy = std::make_shared<VQScan::CProfile>();
    copy->SetName(source.GetName());
    copy->SetDescription(source.GetDescription());
    copy->SetGUID(source.GetGUID());
    copy->CopyFrom(source);
    // Cleared last, after the setters, so that a flag found set later comes from the sheet;
    // OnEditProfile decides by it whether to copy anything back.
    copy->ClearModified();
    return copy;
}

} // namespace

CVQDlgManageScanProfiles::CVQDlgManageScanProfiles(ProfilesLoader loader, QWidget* parent)
    : CRKDialog(kTemplateId, parent), m_loader(std::move(loader)), m_list(new QListWidget(this)),
      m_tip(new XTPExt::CStaticDlgTip(this))
{
    QBUI::SetWidgetId(m_list, kIdList);
    // Rows of one line each: the list lays them out by one size instead of measuring every
    // profile's name whenever it is refilled or its selection moves.
    m_list->setUniformItemSizes(true);
    QBUI::SetWidgetId(m_tip, kIdTip);
    m_tip->setMinimumHeight(48);
    QPushButton* add = MakeButton(this, kIdNew, "&New...");
    m_edit = MakeButton(this, kIdEdit, "&Edit...");
    m_delete = MakeButton(this, kIdDelete, "&Delete");
    QPushButton* close = MakeButton(this, kIdClose, "Close");

    auto* buttons = new QVBoxLayout;
    for (QPushButton* button : {add, m_edit, m_delete})
        buttons->addWidget(button);
    buttons->addStretch(1);
    buttons->addWidget(close);
    auto* top = new QHBoxLayout;
    top->addWidget(m_list, 1);
    top->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addWidget(m_tip);
    resize(460, 340);

    m_rows = std::make_unique<CListScanProfileList>(m_list);
    // The picker does not own the list adapter, so m_rows has to stay alive for as long as the
    // picker is used.
    m_picker.Bind(m_rows.get(), TipDescriptionSink(m_tip));
    m_picker.SetNoneEntry(true);

    connect(m_list, &QListWidget::currentRowChanged, this, [this] {
        m_picker.UpdateDescription();
        UpdateButtons();
    });
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this] {
        // The "none" row has no stored profile behind it, so a double click on it does nothing, in
        // line with the disabled edit button.
        if (!m_picker.IsNoneSelected())
            OnEditProfile();
    });
    connect(add, &QPushButton::clicked, this, &CVQDlgManageScanProfiles::OnNewProfile);
    connect(m_edit, &QPushButton::clicked, this, &CVQDlgManageScanProfiles::OnEditProfile);
    connect(m_delete, &QPushButton::clicked, this, &CVQDlgManageScanProfiles::OnDeleteProfile);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
}

CVQDlgManageScanProfiles::~CVQDlgManageScanProfiles() = default;

void CVQDlgManageScanProfiles::OnInitDialog()
{
    CRKDialog::OnInitDialog();
    LocalizeDialogControls(this);
    SetCaptionFromTemplate();
    try {
        m_tip->SetBitmap(kTipBitmap);
    } catch (const CVQRCError&) {
        // The tip shows its text alone.
    }
    std::shared_ptr<VQScan::CProfilesManager> profiles;
    // S_OK with a manager goes on. S_FALSE gives warning 7135; any other result, a missing loader
    // (E_POINTER) or S_OK without a manager gives 7145.
    const HRESULT hr = m_loader ? m_loader(profiles) : E_POINTER;
    if (hr != S_OK || !profiles) {
        ShowAppWarning(LoadResStringOrThrow(hr == S_FALSE ? kIdsNoProfileStorage : kIdsProfilesNotLoaded));
        // The dialog ends once it is up (ending it while it is being shown would leave the
        // modal loop waiting).
        QTimer::singleShot(0, this, [this] { reject(); });
        return;
    }
    Refill(profiles);
    // Has to follow the refill, since SelectProfile searches the filled rows. A profile that is
    // not in the catalogue leaves the selection as the refill set it.
    if (m_preselected)
        m_picker.SelectProfile(*m_preselected);
    UpdateButtons();
}

void CVQDlgManageScanProfiles::Refill(const std::shared_ptr<VQScan::CProfilesManager>& profiles)
{
    {
        // The rows come and go without a description shown for each: the picker shows the
        // selected one's once at the end.
        const QSignalBlocker quiet(m_list);
        m_picker.Refill(profiles);
    }
    // The blocker also kept the row-change handler from running, so the buttons are brought up to
    // date here.
    UpdateButtons();
}

void CVQDlgManageScanProfiles::UpdateButtons()
{
    // IsNoneSelected answers false for an empty list too, so the count needs its own test.
    const bool editable = m_list->count() > 0 && !m_picker.IsNoneSelected();
    m_edit->setEnabled(editable);
    m_delete->setEnabled(editable);
}

void CVQDlgManageScanProfiles::OnNewProfile()
{
    RunUserActionGuarded(L"CVQDlgManageScanProfiles::OnNewProfile", [&] {
        std::shared_ptr<VQScan::CProfile> source;
        // With the "none" row selected, the source is the built-in default profile, so a new
        // profile can be made even from an empty catalogue.
        if (!m_picker.GetSelectedProfile(source) || !source)
            return;
        const std::shared_ptr<VQScan::CProfilesManager>& profiles = m_picker.GetProfiles();
        // The duplicate stays outside the catalogue until AddNewProfile, so a cancelled sheet
        // leaves nothing to undo.
        std::shared_ptr<VQScan::CProfile> profile = VQScan::DuplicateProfile(*profiles, *source);
        // A source that already has this list passes its own on; only a missing one is made from
        // the default list.
        if (!profile->HasSpace(kArchiveSpace7Z))
            profile->CopyDefaultToSpace(kArchiveSpace7Z);
        if (!RunProfileEditor(profile))
            return; // the new profile is dropped
        ThrowIfFailed(profiles->AddNewProfile(profile));
        // Marked before SaveModified, so that the save includes the new profile.
        profile->SetModified();
        ThrowIfFailed(profiles->SaveModified());
        // The reference is to the picker's own pointer. The picker's Refill takes its argument by
        // value, so assigning that member there cannot release the manager midway.
        Refill(profiles);
        // Refill keeps the row index, but the new name may sort in anywhere, so the new profile is
        // looked up by its GUID.
        m_picker.SelectProfile(*profile);
        UpdateButtons();
    });
}

std::shared_ptr<VQScan::CProfile> CVQDlgManageScanProfiles::SelectedStoredProfile() const
{
    std::shared_ptr<VQScan::CProfile> profile;
    // The "none" row is ruled out first because GetSelectedProfile would answer it with the
    // built-in default profile, which must not be edited or deleted here. With rows but none
    // selected, the call throws, and the error goes up to the guard around the button's action.
    if (m_picker.IsNoneSelected() || !m_picker.GetSelectedProfile(profile))
        return nullptr;
    return profile;
}

void CVQDlgManageScanProfiles::OnEditProfile()
{
    RunUserActionGuarded(L"CVQDlgManageScanProfiles::OnEditProfile", [&] {
        const std::shared_ptr<VQScan::CProfile> profile = SelectedStoredProfile();
        if (!profile)
            return;
        // The pages write one after another and the wizard writes at once, so on the stored
        // profile a cancelled sheet would leave changes behind. The copy takes them instead.
        std::shared_ptr<VQScan::CProfile> edited = EditCopyOf(*profile);
        if (!RunProfileEditor(edited))
            return;
        if (edited->IsModified()) {
            // CopyFrom brings the lists over but not the name and description, so these are set
            // separately. The GUID needs no copying, as EditCopyOf gave both the same one.
            profile->SetName(edited->GetName());
            profile->SetDescription(edited->GetDescription());
            profile->CopyFrom(*edited);
            profile->SetModified();
        }
        const std::shared_ptr<VQScan::CProfilesManager>& profiles = m_picker.GetProfiles();
        ThrowIfFailed(profiles->SaveModified());
        Refill(profiles);
        UpdateButtons();
    });
}

void CVQDlgManageScanProfiles::OnDeleteProfile()
{
    RunUserActionGuarded(L"CVQDlgManageScanProfiles::OnDeleteProfile", [&] {
        const std::shared_ptr<VQScan::CProfile> profile = SelectedStoredProfile();
        if (!profile)
            return;
        // Any answer but yes, including a closed box, keeps the profile.
        if (ShowAppMessage(LoadResStringOrThrow(kIdsConfirmDelete), QBUI::kMbYesNo | QBUI::kMbIconWarning) != QBUI::kIdYes)
            return;
        const std::shared_ptr<VQScan::CProfilesManager>& profiles = m_picker.GetProfiles();
        profiles->DeleteProfile(profile->GetGUID());
        // The row index is kept, so the next profile moves into the selection. With rows none, A,
        // B, C, deleting B in row 2 selects C; deleting C in row 3 leaves three rows, and 3 >= 3
        // steps back to B.
        Refill(profiles);
        UpdateButtons();
    });
}

void CVQDlgManageScanProfiles::AddEditorPages(CScanProfileSheet& sheet, const std::shared_ptr<VQScan::CProfile>& profile,
                                              const std::shared_ptr<VQScan::CProfilesManager>& profiles,
                                              ScanProfileThemeFn theme)
{
    // One context serves the whole sheet. Each page enters itself when it is constructed, so the
    // order of the calls below is also the order in which pages reload.
    auto context = std::make_shared<CVQPropPageScanProfileContext>();
    context->SetTheme(std::move(theme));
    sheet.AddPage(new CVQPropPageScanProfileCommon(profile, context, profiles));
    sheet.AddPage(new CVQPropPageScanProfileServices(profile, context));
    const CCoreObjectsCol objects(CCoreObjectsCol::kConfigurable);
    for (std::size_t i = 0; i < objects.GetCount(); ++i) {
        CVQCoreObjectPtr object;
        LONG kind = 0;
        objects.GetAt(i, object, kind);
        const std::wstring name = object->GetName();
        // Declared inside the loop, so an object without a display name cannot inherit the one
        // before it.
        std::wstring displayName;
        const bool hasDisplayName = GetPropString(object->GetProps(), kCOPropDisplayName, displayName);
        // The three names with a page of their own get it even without a display name; any other
        // object without one gets no page.
        if (name == L"SS_CDA")
            sheet.AddPage(new CVQPropPageCOConfigUICDDBImpl(displayName, profile, context));
        else if (name == L"SS_ISFTIndex")
            sheet.AddPage(new CVQPropPageCOConfigUIFTIndexImpl(displayName, profile, context));
        else if (name == L"SS_ISPreviewRtrv")
            sheet.AddPage(new CVQPropPageCOConfigUIISPreviewImpl(displayName, profile, context));
        else if (hasDisplayName)
            sheet.AddPage(new CVQPropPageCOConfigUIDefaultCOImpl(displayName, name, profile, context));
    }
}

bool CVQDlgManageScanProfiles::RunProfileEditor(const std::shared_ptr<VQScan::CProfile>& profile)
{
    // An error while the sheet is built or run counts as a cancel, so the callers leave the
    // catalogue unchanged.
    try {
        CScanProfileSheet sheet(this);
        AddEditorPages(sheet, profile, m_picker.GetProfiles(), m_theme);
        return sheet.DoModal() == QDialog::Accepted;
    } catch (const CVQError&) {
        return false;
    }
}

} // namespace QBUI
