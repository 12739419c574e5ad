#pragma once
// The base of the detail views (notes, preview, item properties): what they take from the
// program (SDetailViewEnv), the item navigation over their window's combo (made by
// Initialise, dropped by Release, reset to the shown item when the navigation list
// changes), the steps through it (next item 920, previous item 921, the combo's entry 248),
// the theme on their toolbar and the view made active when its window takes the focus. A
// view answers where its window's parts are and which item it shows, and adds its own start,
// release and theme.
//
// GUI thread only.

#include "views/list/base/CVQAppViewBaseImpl.h"
#include "views/nav/views/DetailViewEnv.h"

#include <memory>

namespace QBUI {

class CISNavigationComboBox;

class CDetailViewBaseImpl : public CVQAppViewBaseImpl {
public:
    static constexpr UINT kCmdNextItem = 920;
    static constexpr UINT kCmdPreviousItem = 921;
    static constexpr UINT kCmdNavigationCombo = 248;

    // Makes the item navigation over the window's combo, resets it to the shown item, then
    // starts the view's own (OnInitialise). The error's code when that fails (E_FAIL for an
    // error without one); the view is then not initialised.
    HRESULT Initialise(const std::shared_ptr<CVQCatalog>& catalog) final;
    // Drops the item navigation, then the view's own (OnRelease).
    void Release() final;
    // The current theme on the window's toolbar, then on the view's own parts.
    void ApplyTheme();
    // The view becomes the view manager's active view.
    void Activate();

    bool IsInitialised() const { return m_initialised; }
    // Null outside Initialise .. Release.
    CISNavigationCombo* GetNavigation() const { return m_navigation.get(); }

protected:
    CDetailViewBaseImpl(int viewId, int iconId, SDetailViewEnv env);

    // The window's navigation combo and toolbar; null before the window is made.
    virtual CISNavigationComboBox* NavigationComboOfWindow() const = 0;
    virtual QWidget* ToolBarOfWindow() const = 0;
    // The window's controls follow the view's state again.
    virtual void UpdateWindowControls() = 0;
    // The item the view shows; false when none.
    virtual bool GetShownItem(SISKey& key) const = 0;
    // Shows the item the navigation found.
    virtual void ShowItem(const SISKey& key) = 0;
    // The view's own start, once the navigation is made (throws what fails it); its own
    // release, once the navigation is gone; its own parts in the current theme (may be null).
    virtual void OnInitialise() {}
    virtual void OnRelease() {}
    virtual void OnThemeApplied(CAppThemeInfoBase* theme) { (void)theme; }

    // 920, 921 and 248: steps the navigation and shows the item found; false for another id
    // and when no item was found.
    bool RunNavigationCommand(UINT id);
    // Whether 920 or 921 can run now; false for another id.
    bool CanRunNavigationCommand(UINT id) const;
    // The navigation anew from its list, at the shown item.
    void ResetNavigation();
    // A message of changed items: the navigation's entries show their names as they are now.
    void RefreshNavigation(const RKMVC::CMessageI* message);

    const SDetailViewEnv& Env() const { return m_env; }

private:
    SDetailViewEnv m_env;
    std::unique_ptr<CISNavigationCombo> m_navigation;
    bool m_initialised = false;
};

} // namespace QBUI
