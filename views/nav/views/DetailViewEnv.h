#pragma once
// What the detail views (notes, preview, scan log) take from the running program, and the
// program's own. A test fills the record itself.

#include "core/uicontext/CVQUICntxI.h"
#include "views/nav/navigation/CISNavigationCombo.h"

#include <QPointer>

#include <functional>
#include <memory>

class QMainWindow;

namespace RKUIMFC {
class CAppViewI;
class CAppViewManager;
}

namespace QBUI {

class CAppThemeInfoBase;
class CISViewNavigationContext;

struct SDetailViewEnv {
    // The navigation list of the detail views; required by the views that navigate.
    std::shared_ptr<CISViewNavigationContext> navigation;
    // Reads the items of the navigation list (empty: the open catalogue).
    CISNavigationCombo::ItemLoader itemLoader;
    // The current theme (the engine replaces it when the skin changes); empty or null: none.
    std::function<CAppThemeInfoBase*()> theme;
    // The main window, whose command bars the toolbars look like; may be null.
    QPointer<QMainWindow> frame;
    // Where the views look themselves up (title updates, the active view, container moves).
    std::weak_ptr<RKUIMFC::CAppViewManager> viewManager;
    // The UI context the view commands run with (the engine's context window).
    CVQUICntxPtr uiContext;
};

// The running application's: the UI engine's navigation, theme and view manager, the main
// window. The internal error without an application.
SDetailViewEnv GetProgramDetailViewEnv();

// The current theme of the record; null when it has none.
CAppThemeInfoBase* GetDetailViewTheme(const SDetailViewEnv& env);
// The view becomes the view manager's active view (nothing without a manager).
void ActivateDetailView(const SDetailViewEnv& env, const std::shared_ptr<RKUIMFC::CAppViewI>& view);

} // namespace QBUI
