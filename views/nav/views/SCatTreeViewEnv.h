#pragma once
// What the catalogue tree reaches of the running program: the view manager (whose active
// view it must be to open lists and publish), the navigation context, the UI context whose
// wait state covers an expansion, the settings ("ExpandTreeOnClick"), the keyboard state,
// the hover timer of the dragging expander, the drop support and the menus.
// MakeAppCatTreeViewEnv takes them from the application; tests give their own.

#include "core/uicontext/CVQUICntxI.h"
#include "uifw/dnd/CDragFeatureSupportI.h"
#include "uifw/dnd/CDragHoverTimerI.h"
#include "views/list/bar/CISUICallbackImpl.h"

#include <Qt>

#include <functional>
#include <memory>

class CCommandBarsI;
class CVQAppSettings;

namespace RKUIMFC {
class CAppViewManager;
}

namespace QBUI {

class CAppViewCatTreeImpl;
class CISViewNavigationContext;

// Makes the drop support of a tree: the part the drag-and-drop controller calls while items
// are dragged over the tree and dropped on it (it asks the view for the item under the
// cursor, highlights it and hands the moves on). The view is held weakly by the support.
using CatTreeDropSupportMaker =
    std::function<std::shared_ptr<RKUIMFC::CDragFeatureSupportI>(std::weak_ptr<CAppViewCatTreeImpl> view)>;

struct SCatTreeViewEnv {
    // Not owned by the view: a view without a manager is never the active view.
    std::weak_ptr<RKUIMFC::CAppViewManager> viewManager;
    // Told the navigation list; may be empty.
    std::shared_ptr<CISViewNavigationContext> navigation;
    // May be empty.
    CVQUICntxPtr uiContext;
    // "ExpandTreeOnClick" is read at every selection change; empty: never expand on click.
    std::shared_ptr<CVQAppSettings> settings;
    // The keyboard modifiers at a selection change (QGuiApplication::keyboardModifiers
    // when empty).
    std::function<Qt::KeyboardModifiers()> keyboardModifiers;
    // The dragging expander's timer (a QTimer when empty).
    std::function<RKUIMFC::CDragHoverTimerPtr()> hoverTimer;
    // Empty: nothing is dragged from the tree or dropped on it.
    CatTreeDropSupportMaker dropSupport;
    // Shows the bookmark folders' menu; may be null (no menu there).
    CCommandBarsI* commandBars = nullptr;
    // Where the item menu is shown and its commands go.
    SISUICallbackEnv itemMenu;
    // The sound of a refused name; empty: QApplication::beep.
    std::function<void()> beep;
};

// The environment of the running application (its UI engine, settings and main frame);
// the internal error when there is no application or engine.
SCatTreeViewEnv MakeAppCatTreeViewEnv();

} // namespace QBUI
