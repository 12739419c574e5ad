#pragma once
// The item menu of the list views: the commands of the item command tables that apply to
// every selected item, shown through the main window's command bars (a chosen command
// reaches the main window as WM_COMMAND), and the default command, the applicable one of
// the smallest order, posted to the main window. With exactly one item, the item-view
// model keeps it as the item of the menu's desktop actions (11102-11104).

#include "views/list/bar/CISUICallbackI.h"

#include "uifw/commands/CAppCommandSetBuilderBaseImpl.h"
#include "uifw/menus/CCommandBarsI.h"
#include "uifw/menus/CMenuDesc.h"

#include <functional>

class CVQAppModelCatalogImpl;
class CVQAppModelISViewImpl;

namespace QBUI {

struct SISUICallbackEnv {
    // The command bars that show the menu (the main frame's when empty).
    std::function<CCommandBarsI*()> commandBars;
    // Where commands are posted (the main frame when empty).
    std::function<QWidget*()> mainWindow;
};

class CISUICallbackImpl : public CISUICallbackI {
public:
    // Takes the catalogue and item-view models from the application's model list.
    explicit CISUICallbackImpl(SISUICallbackEnv env = {});

    bool ShowRowContextMenu(const std::shared_ptr<const CVQISCol>& items, RKUIMFC::CAppCommandsInfoI* extra,
                            RKUIMFC::CContextCmdFilterI* filter, QWidget* display, const QPoint& screenPoint) override;
    bool ExecuteDefaultCommand(const std::shared_ptr<const CVQISCol>& items, RKUIMFC::CAppCommandsInfoI* extra,
                               RKUIMFC::CContextCmdFilterI* filter) override;

private:
    bool BuildSet(const std::shared_ptr<const CVQISCol>& items, RKUIMFC::CAppCommandsInfoI* extra,
                  RKUIMFC::CContextCmdFilterI* filter, RKUIMFC::CAppCommandSet& set);

    SISUICallbackEnv m_env;
    std::weak_ptr<CVQAppModelCatalogImpl> m_catalog;
    std::weak_ptr<CVQAppModelISViewImpl> m_view;
};

// The desktop actions of the item (open, open the containing folder, copy the path) for
// the item menu; false when the item's file cannot be found on a present medium.
bool BuildShellContextMenu(const CVQISPtr& item, std::vector<SMenuItem>& menu);

} // namespace QBUI
