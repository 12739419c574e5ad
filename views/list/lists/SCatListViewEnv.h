#pragma once
// What an item list view reaches of the running program: the view manager (whose active
// view it must be to publish its selection), the navigation context, the row tooltips, the
// UI operations of the thumbnail walks, the theme and the main window's command bars.
// MakeAppCatListViewEnv takes them from the application; tests give their own.

#include "app/shell/engine/CUIOperationsManager.h"
#include "views/list/bar/CISUICallbackImpl.h"
#include "views/list/dnd/CDragFeatureSupportISViewImpl.h"

#include <memory>

class CCommandBarsI;
class QMainWindow;

namespace RKUIMFC {
class CAppViewManager;
}

namespace QBUI {

class CAppThemeInfoBase;
class CISTooltipTextGenerator;
class CISViewNavigationContext;

struct SCatListViewEnv {
    // Not owned by the view (the manager owns the views): a view without a manager is never
    // the active view.
    std::weak_ptr<RKUIMFC::CAppViewManager> viewManager;
    // Told the rows of the view when it is activated; may be empty.
    std::shared_ptr<CISViewNavigationContext> navigation;
    // The row tooltips; empty: none.
    std::shared_ptr<CISTooltipTextGenerator> tips;
    // Required by the thumbnail display.
    VQAppCore::CUIOperationsManagerPtr operations;
    // Not owned; may be null (the bar keeps its own look, no view-mode button).
    CAppThemeInfoBase* theme = nullptr;
    CCommandBarsI* commandBars = nullptr;
    QMainWindow* frame = nullptr;
    // Where the item menu is shown and its commands go.
    SISUICallbackEnv itemMenu;
    // The drags of items; without a controller the view's items are not dragged and it
    // takes no drops.
    SISDragEnv drag;
};

// The environment of the running application (its UI engine and main frame); the internal
// error when there is no application or engine.
SCatListViewEnv MakeAppCatListViewEnv();

} // namespace QBUI
