/*
 * Runs the life of a detail view around one navigation object, which Initialise makes and Release
 * drops. Derived classes supply the window's parts and the shown item through virtual methods,
 * which this code calls at fixed points. A navigation command asks the navigation for a key and
 * passes it to ShowItem. Without a navigation object, the navigation methods do nothing or return
 * false.
 */
#include "views/nav/views/CDetailViewBaseImpl.h"

#include "app/messages/CVQMVCMsgISBaseImpl.h"
#include "app/shell/themes/CAppThemeInfoBase.h"
#include "core/errors/VQError.h"
#include "views/nav/navigation/CISNavigationComboBox.h"

#include <QMainWindow>

#include <exception>
#include <new>

namespace QBUI {

CDetailViewBaseImpl::CDetailViewBaseImpl(int viewId, int iconId, SDetailViewEnv env)
    : CVQAppViewBaseImpl(viewId, iconId, true), m_env(std::move(env))
{
}

HRESULT CDetailViewBaseImpl::Initialise(const std::shared_ptr<CVQCatalog>&)
{
    try {
        // Both checks throw into the handlers below, so a missing navigation source or combo ends
        // as a failure code.
        VQVerifyNotNull(m_env.navigation.get());
        CISNavigationComboBox* combo = NavigationComboOfWindow();
        VQVerifyNotNull(combo);
        // Set before ResetNavigation and OnInitialise, so the virtual methods they call already
        // see an initialised view.
        m_initialised = true;
        m_navigation = std::make_unique<CISNavigationCombo>(*m_env.navigation, m_env.itemLoader);
        m_navigation->Attach(combo);
        // What the other views published and selected before this one was made.
        ResetNavigation();
        OnInitialise();
        return S_OK;
    } catch (const CVQError& error) {
        m_navigation.reset();
        m_initialised = false;
        // An error may carry a code that is not a failure; E_FAIL replaces it, so the caller
        // cannot take the failed start for a success.
        return FAILED(error.GetCode()) ? error.GetCode() : E_FAIL;
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception&) {
        m_navigation.reset();
        m_initialised = false;
        return E_FAIL;
    }
}

void CDetailViewBaseImpl::Release()
{
    // The navigation goes first, so a navigation command arriving during OnRelease returns false.
    m_navigation.reset();
    m_initialised = false;
    OnRelease();
}

void CDetailViewBaseImpl::ApplyTheme()
{
    CAppThemeInfoBase* theme = GetDetailViewTheme(m_env);
    QWidget* toolBar = ToolBarOfWindow();
    if (theme && toolBar && m_env.frame)
        theme->ShareCommandBarsPaint(*m_env.frame, *toolBar);
    OnThemeApplied(theme);
}

void CDetailViewBaseImpl::Activate()
{
    // The view must be owned by a shared_ptr; otherwise lock() gives null and a null view is
    // passed on.
    ActivateDetailView(m_env, std::dynamic_pointer_cast<RKUIMFC::CAppViewI>(weak_from_this().lock()));
}

bool CDetailViewBaseImpl::RunNavigationCommand(UINT id)
{
    if (!m_navigation)
        return false;
    SISKey key;
    bool found = false;
    if (id == kCmdNextItem)
        found = m_navigation->GoNext(key);
    else if (id == kCmdPreviousItem)
        found = m_navigation->GoPrevious(key);
    else if (id == kCmdNavigationCombo)
        found = m_navigation->OnSelEndOk(key);
    if (found && m_initialised)
        ShowItem(key);
    return found;
}

bool CDetailViewBaseImpl::CanRunNavigationCommand(UINT id) const
{
    if (!m_navigation)
        return false;
    if (id == kCmdNextItem)
        return m_navigation->CanGoNext();
    if (id == kCmdPreviousItem)
        return m_navigation->CanGoPrevious();
    return false;
}

void CDetailViewBaseImpl::ResetNavigation()
{
    if (!m_navigation)
        return;
    m_navigation->Reset();
    SISKey key;
    // With no shown item, the navigation stays where Reset left it.
    if (GetShownItem(key))
        m_navigation->SyncToItem(key);
    UpdateWindowControls();
}

void CDetailViewBaseImpl::RefreshNavigation(const RKMVC::CMessageI* message)
{
    const auto* changed = VQMsgAs<CVQMVCMsgISChangedImpl>(message);
    // Messages of another type, for which the cast gives null, are ignored.
    if (!m_navigation || !changed)
        return;
    SISKeyArray keys;
    for (const SISChangeRecord& record : changed->GetISRefs())
        keys.push_back(record.key);
    m_navigation->Refresh(keys);
}

} // namespace QBUI
