/*
 * Keeps one preview display on screen for the item that the preview model currently holds. A
 * selection message leads to ChooseAndShowDisplay, which collects the applicable displays, takes
 * the first of them in preference order or else the not-available page, loads it and passes it to
 * ShowDisplay for the swap of toolbar buttons and visibility. The source combo takes a shorter
 * path through OnSourceChosen to the same ShowDisplay. Both paths share m_applicable and m_shown,
 * which also decide the command states. OnCreated has to find the model before OnInitialise runs,
 * because the displays are built with it.
 */
#include "views/nav/views/CAppViewItemPreviewImpl.h"

#include "app/messages/CVQMVCMsgISBaseImpl.h"
#include "app/models/VQAppModels.h"
#include "app/shell/themes/CAppThemeInfoBase.h"
#include "core/errors/VQError.h"
#include "core/resources/VQResources.h"
#include "uifw/commands/CCmdSwitchAppViewState.h"
#include "uifw/routing/CCmdUI.h"
#include "uifw/routing/VQHandlerGuard.h"
#include "uifw/views/CAppViewContainerI.h"
#include "uifw/views/CAppViewManager.h"
#include "views/nav/previews/CItemPreviewDisplayImageImpl.h"
#include "views/nav/previews/CItemPreviewDisplayNotAvailImpl.h"
#include "views/nav/previews/CItemPreviewDisplayPlainTextImpl.h"
#include "views/nav/previews/CItemPreviewDisplayWMPImpl.h"
#include "views/nav/navigation/CISNavigationComboBox.h"
#include "views/nav/views/CDetailToolBar.h"
#include "views/nav/views/CItemPreviewDlg.h"
#include "views/nav/views/DetailViewCalls.h"

#include <QComboBox>
#include <QMainWindow>

#include <algorithm>

namespace QBUI {

namespace {

// The type GUID decides which model is taken, and the cast only confirms it. A model with the
// right GUID but another class ends the search with null, which OnCreated then rejects.
std::shared_ptr<CVQAppModelItemPreviewImpl> FindPreviewModel()
{
    for (const CVQAppModelPtr& model : GetAppModels()) {
        if (model && model->GetTypeGUID() == GUID_AppModelItemPreview)
            return std::dynamic_pointer_cast<CVQAppModelItemPreviewImpl>(model);
    }
    return nullptr;
}

// Ids that the view answers itself. OnUpdateCommand uses this to keep them away from the shown
// display, which gets the state requests for the rest.
bool IsViewCommand(UINT id)
{
    return id == CItemPreviewDlg::kCmdNextItem || id == CItemPreviewDlg::kCmdPreviousItem ||
           id == CItemPreviewDlg::kCmdNavigationCombo || id == CItemPreviewDlg::kCmdSourceCombo ||
           id == CItemPreviewDlg::kCmdSwitchState;
}

} // namespace

CAppViewItemPreviewImpl::CAppViewItemPreviewImpl(int viewId, SDetailViewEnv env)
    : CDetailViewBaseImpl(viewId, kIconId, std::move(env))
{
}

CAppViewItemPreviewImpl::~CAppViewItemPreviewImpl()
{
    // Gives up the model set in OnCreated while the members that Update uses still exist.
    SetModel(nullptr);
    // The window may outlive the view: the displays' buttons go with their displays.
    if (m_dialog)
        m_dialog->RestoreToolbarControls();
}

CItemPreviewDlg* CAppViewItemPreviewImpl::GetDialog() const { return m_dialog.data(); }

bool CAppViewItemPreviewImpl::QueryInterface(const GUID& iid, std::shared_ptr<void>& out)
{
    if (iid == CLSID_AppViewItemPreview)
        return Answer<CAppViewItemPreviewImpl>(out);
    return CDetailViewBaseImpl::QueryInterface(iid, out);
}

QWidget* CAppViewItemPreviewImpl::CreateViewWidget(QWidget* parent)
{
    // The window's handlers reach the view only while it lives.
    const std::weak_ptr<CVQAppViewBaseImpl> weak = weak_from_this();
    using View = CAppViewItemPreviewImpl;
    CItemPreviewDlg::SHandlers handlers;
    handlers.command = ViewCall(weak, &View::OnCommand);
    handlers.update = ViewCall(weak, &View::OnUpdateCommand);
    handlers.resized = ViewCall(weak, &View::LayOutDisplays);
    handlers.themeChanged = ViewCall(weak, &CDetailViewBaseImpl::ApplyTheme);
    handlers.activated = ViewCall(weak, &CDetailViewBaseImpl::Activate);
    // The window is a child of the given parent, and m_dialog is a QPointer that turns null when
    // Qt deletes it. That is why the methods here test m_dialog before they use it.
    m_dialog = new CItemPreviewDlg(std::move(handlers), parent);
    m_dialog->RouteCommandStates({241, 242, 243, 244, 245, 246, 247, 251});
    return m_dialog.data();
}

void CAppViewItemPreviewImpl::OnCreated()
{
    m_model = FindPreviewModel();
    // Has to come before SetModel and BindWindow: without the model there is nothing to observe,
    // and later methods use m_model without testing it.
    VQVerifyNotNull(m_model.get());
    SetModel(m_model);
    BindWindow(GetWnd());
}

std::wstring CAppViewItemPreviewImpl::GetTitle()
{
    std::wstring title;
    return LoadResString(kTitle, title) ? title : std::wstring();
}

CISNavigationComboBox* CAppViewItemPreviewImpl::NavigationComboOfWindow() const
{
    return m_dialog ? &m_dialog->NavigationCombo() : nullptr;
}

QWidget* CAppViewItemPreviewImpl::ToolBarOfWindow() const { return m_dialog ? &m_dialog->ToolBar() : nullptr; }

void CAppViewItemPreviewImpl::UpdateWindowControls()
{
    if (m_dialog)
        m_dialog->Support().UpdateDialogControls();
}

bool CAppViewItemPreviewImpl::GetShownItem(SISKey& key) const
{
    // On false the key is left untouched, so a caller may read it only after true.
    if (!m_model || !m_model->HasCurrentIS())
        return false;
    key = m_model->GetCurrentISRef();
    return true;
}

// Changes the model only. The display follows when Update receives kMsgISChangeSelection, so
// selections made elsewhere and in this view take the same path.
void CAppViewItemPreviewImpl::ShowItem(const SISKey& key) { m_model->SetCurrentIS(key); }

void CAppViewItemPreviewImpl::OnInitialise()
{
    VQVerifyNotNull(m_model.get());
    // A repeated call without OnRelease in between keeps the existing displays and their
    // preference order.
    if (m_displays.empty())
        CreateDisplays();
    // A resize that came before the displays existed had nothing to move, so they get the area's
    // present size here.
    LayOutDisplays(m_dialog->DisplayArea().rect());
    // What the lists selected before this view was made.
    ChooseAndShowDisplay();
}

void CAppViewItemPreviewImpl::OnRelease()
{
    // The toolbar is restored while the displays still exist, as they are what put the extra
    // buttons there. The pointers are dropped only afterwards.
    if (m_dialog)
        m_dialog->RestoreToolbarControls();
    m_shown.reset();
    m_displays.clear();
    m_notAvailable.reset();
    m_applicable.clear();
}

void CAppViewItemPreviewImpl::CreateDisplays()
{
    QWidget* area = &m_dialog->DisplayArea();
    m_displays.clear();
    // Kept apart from m_displays, so the fallback page never enters the applicable list or the
    // preference order.
    m_notAvailable = std::make_shared<CItemPreviewDisplayNotAvailImpl>(area, Env().theme);
    const CAppThemeInfoBase* theme = GetDetailViewTheme(Env());
    // Without a theme the area's own dark palette colour serves as the background.
    const QColor background = theme ? theme->GetFixedColor() : area->palette().color(QPalette::Dark);
    m_displays.push_back(std::make_shared<CItemPreviewDisplayImageImpl>(area, m_model, background));
    m_displays.push_back(std::make_shared<CItemPreviewDisplayPlainTextImpl>(area, m_model));
    m_displays.push_back(std::make_shared<CItemPreviewDisplayWMPImpl>(area, m_model, m_playerMaker));
    // The order starts as the order of creation: image, plain text, media player. Since it is
    // rebuilt here, an order learnt before OnRelease does not survive a new OnInitialise.
    m_preference.clear();
    for (const CItemPreviewDisplayPtr& display : m_displays)
        m_preference.push_back(display->GetPreviewID());
    m_shown.reset();
    // Puts the fallback page up and hides the other displays, so the view has a defined page
    // before the model's item is looked at.
    ShowDisplay(m_notAvailable);
}

void CAppViewItemPreviewImpl::Update(RKMVC::CSubjectI*, int, RKMVC::CMessageI* message)
{
    // Messages before initialisation can be dropped, because OnInitialise reads the model's
    // current item itself.
    if (!message || !IsInitialised())
        return;
    RunHandlerGuarded(L"CAppViewItemPreviewImpl::Update", [&] {
        if (message->GetKind() == kMsgISChangeSelection) {
            if (GetNavigation() && m_model->HasCurrentIS())
                GetNavigation()->SyncToItem(m_model->GetCurrentISRef());
            ChooseAndShowDisplay();
        } else if (message->GetKind() == kMsgCurrentISColChange) {
            ResetNavigation();
        } else if (message->GetKind() == kMsgISChanged) {
            RefreshNavigation(message);
        }
    });
}

void CAppViewItemPreviewImpl::ChooseAndShowDisplay()
{
    m_applicable.clear();
    // The model keeps the last item's previews when it has no item: nothing applies then.
    for (const CItemPreviewDisplayPtr& display : m_displays) {
        // The item test comes first, so without an item the displays are not even asked.
        if (m_model->HasCurrentIS() && display->IsApplicable())
            m_applicable.push_back(display->GetPreviewID());
    }
    CItemPreviewDisplayPtr chosen;
    if (m_model->HasCurrentIS() && !m_applicable.empty())
        chosen = ChoosePreferredDisplay();
    if (!chosen) {
        chosen = m_notAvailable;
        // Must follow the loop above, because the reason is read from displays that have just been
        // asked whether they apply.
        m_notAvailable->SetReason(NotAvailableReason());
    }
    // A display that cannot load is shown all the same.
    chosen->Load();
    // The entries belong to the item: refilled also when the shown display stays.
    const bool same = chosen == m_shown;
    // ShowDisplay changes m_shown, so the comparison has to be made before this call. ShowDisplay
    // also returns early for an unchanged display, which is why the combo is then filled
    // separately.
    ShowDisplay(chosen);
    if (same)
        FillSourceCombo();
    SelectSourceEntry(chosen);
}

UINT CAppViewItemPreviewImpl::NotAvailableReason() const
{
    // Zero stands for no reason at all: there is no item to explain.
    if (!m_model->HasCurrentIS())
        return 0;
    // A display that would show the item but for its file being away says so; otherwise the
    // item simply has no preview.
    for (const CItemPreviewDisplayPtr& display : m_displays) {
        if (const UINT reason = display->GetNotApplicableReason())
            return reason;
    }
    return CItemPreviewDisplayNotAvailImpl::kNoPreviewMadeId;
}

// Walks the preference order, not the display order, and moves the match to the front. With the
// order image, text, player and an item to which text and player apply, text is chosen and the
// order becomes text, image, player. If image and text apply to the next item, text wins again.
CItemPreviewDisplayPtr CAppViewItemPreviewImpl::ChoosePreferredDisplay()
{
    for (auto it = m_preference.begin(); it != m_preference.end(); ++it) {
        // Copied because the erase below invalidates the iterator. The loop is left right after
        // the insert, so the iterator is not used again.
        const ULONGLONG id = *it;
        if (std::find(m_applicable.begin(), m_applicable.end(), id) == m_applicable.end())
            continue;
        // The display chosen last is preferred for the next items it applies to.
        m_preference.erase(it);
        m_preference.insert(m_preference.begin(), id);
        return FindDisplay(id);
    }
    return nullptr;
}

// The fallback is itself null before CreateDisplays and after OnRelease, so the result can be null
// then.
CItemPreviewDisplayPtr CAppViewItemPreviewImpl::FindDisplay(ULONGLONG id) const
{
    for (const CItemPreviewDisplayPtr& display : m_displays) {
        if (display->GetPreviewID() == id)
            return display;
    }
    return m_notAvailable;
}

void CAppViewItemPreviewImpl::ShowDisplay(const CItemPreviewDisplayPtr& display)
{
    if (!display || display == m_shown || !m_dialog)
        return;
    // The previous display's buttons must leave the toolbar before the next display's Show adds
    // its own.
    m_dialog->RestoreToolbarControls();
    FillSourceCombo();
    // The loop below still runs for the fallback page. No display there shares its id, so all of
    // them are hidden.
    if (display == m_notAvailable) {
        m_notAvailable->Show(m_dialog->ToolBar());
        m_shown = m_notAvailable;
    } else if (m_notAvailable) {
        m_notAvailable->Hide();
    }
    for (const CItemPreviewDisplayPtr& each : m_displays) {
        if (each->GetPreviewID() == display->GetPreviewID()) {
            each->Show(m_dialog->ToolBar());
            m_shown = each;
        } else {
            each->Hide();
        }
    }
    // OnUpdateCommand asks m_shown for states, so they are refreshed once m_shown has its new
    // value.
    m_dialog->Support().UpdateDialogControls();
}

void CAppViewItemPreviewImpl::FillSourceCombo()
{
    if (!m_dialog)
        return;
    QComboBox& combo = m_dialog->SourceCombo();
    combo.clear();
    RunHandlerGuarded(L"CAppViewItemPreviewImpl::FillSourceCombo", [&] {
        if (!m_applicable.empty()) {
            // Entries follow the order of creation, not of preference. If image and text apply and
            // text is preferred, image is still entry 0, and SelectSourceEntry has to pick entry
            // 1.
            for (ULONGLONG id : m_applicable)
                combo.addItem(QString::fromStdWString(FindDisplay(id)->GetName()), QVariant::fromValue<qulonglong>(id));
        } else if (m_notAvailable) {
            combo.addItem(QString::fromStdWString(m_notAvailable->GetName()),
                          QVariant::fromValue<qulonglong>(kPreviewNotAvailable));
        }
    });
    // With nothing applicable the single entry is only a label, and there is nothing to choose.
    combo.setEnabled(!m_applicable.empty());
}

void CAppViewItemPreviewImpl::SelectSourceEntry(const CItemPreviewDisplayPtr& display)
{
    if (!m_dialog || !display)
        return;
    QComboBox& combo = m_dialog->SourceCombo();
    // Looks the entry up by the id stored with it. If the id is not listed, the selection stays as
    // it is.
    const int index = combo.findData(QVariant::fromValue<qulonglong>(display->GetPreviewID()));
    if (index >= 0)
        combo.setCurrentIndex(index);
}

void CAppViewItemPreviewImpl::OnSourceChosen()
{
    if (m_applicable.empty() || !m_dialog)
        return;
    const QVariant data = m_dialog->SourceCombo().currentData();
    if (!data.isValid())
        return;
    const CItemPreviewDisplayPtr display = FindDisplay(data.toULongLong());
    VQVerifyNotNull(display.get());
    // The user's choice leaves the preference order as it is.
    display->Load();
    // A change of display refills the combo and so loses the user's selection, which the next call
    // sets again.
    ShowDisplay(display);
    SelectSourceEntry(display);
}

void CAppViewItemPreviewImpl::SwitchContainerState()
{
    const std::shared_ptr<RKUIMFC::CAppViewManager> manager = Env().viewManager.lock();
    VQVerifyNotNull(manager.get());
    std::size_t index = 0;
    VQVerify(manager->FindViewIndex(GetId(), index));
    // A tabbed view becomes docked, and a view in any other state becomes tabbed.
    const int state = manager->GetViewContainerState(index) == RKUIMFC::kViewStateTabbed ? RKUIMFC::kViewStateDocked
                                                                                          : RKUIMFC::kViewStateTabbed;
    RKUIMFC::CCmdSwitchAppViewState(this, Env().viewManager, state).Execute(Env().uiContext);
}

void CAppViewItemPreviewImpl::OnCommand(UINT id)
{
    // A failure leaves the view as it was, and the user is told why.
    RunUserActionGuarded(L"CAppViewItemPreviewImpl::OnCommand", [&] {
        switch (id) {
        case CItemPreviewDlg::kCmdNextItem:
        case CItemPreviewDlg::kCmdPreviousItem:
        case CItemPreviewDlg::kCmdNavigationCombo:
            RunNavigationCommand(id);
            break;
        case CItemPreviewDlg::kCmdSourceCombo:
            OnSourceChosen();
            break;
        case CItemPreviewDlg::kCmdSwitchState:
            SwitchContainerState();
            break;
        default:
            // Ids above 65000 are dropped here, as are all display commands while no display is
            // shown.
            if (id <= 65000 && m_shown)
                m_shown->ExecuteCommand(id);
            break;
        }
    });
    if (m_dialog)
        m_dialog->Support().UpdateDialogControls();
}

// The navigation combo and the state switch match no branch, so their state is left as it came.
void CAppViewItemPreviewImpl::OnUpdateCommand(CCmdUI& ui)
{
    const UINT id = ui.GetID();
    if (id == CItemPreviewDlg::kCmdNextItem || id == CItemPreviewDlg::kCmdPreviousItem)
        ui.Enable(CanRunNavigationCommand(id));
    else if (id == CItemPreviewDlg::kCmdSourceCombo)
        ui.Enable(!m_applicable.empty());
    else if (!IsViewCommand(id) && m_shown)
        m_shown->UpdateCommandUI(ui);
}

void CAppViewItemPreviewImpl::LayOutDisplays(const QRect& area)
{
    // Hidden displays are moved too, so a later ShowDisplay need not lay them out.
    for (const CItemPreviewDisplayPtr& display : m_displays)
        display->Move(area);
    if (m_notAvailable)
        m_notAvailable->Move(area);
}

void CAppViewItemPreviewImpl::OnThemeApplied(CAppThemeInfoBase*)
{
    // There is no page to repaint before OnInitialise or after OnRelease.
    if (m_notAvailable)
        m_notAvailable->ApplyTheme();
}

} // namespace QBUI
