/*
 * Works out which commands apply to a group of items and either shows them as a popup menu or
 * posts the default one. Both ways start with BuildSet and stop when it finds nothing, and both
 * run inside RunUserActionGuarded, with a flag set at the end as their result. The application
 * models are held weakly and locked for each use. BuildShellContextMenu stands apart: it finds the
 * item-view model itself and appends the desktop actions of one item.
 */
#include "views/list/bar/CISUICallbackImpl.h"

#include "app/commands/CVQCmdSetBuilderISImpl.h"
#include "app/models/CVQAppModelCatalogImpl.h"
#include "app/models/CVQAppModelISViewImpl.h"
#include "app/models/VQAppModels.h"
#include "app/shell/frame/CMainFrame.h"
#include "app/shell/menus/CDynamicMenuItemsShell.h"
#include "platform/ui/events/WidgetMsg.h"
#include "uifw/commands/CAppCommandsInfoCompImpl.h"
#include "uifw/commands/VQCommandMenu.h"
#include "uifw/routing/VQHandlerGuard.h"
#include "uifw/routing/VQUITypes.h"

#include <QApplication>
#include <QMainWindow>

#include <algorithm>

namespace QBUI {

namespace {

// TPM_RIGHTBUTTON.
constexpr UINT kTrackFlags = 0x0002;

class CFilteredBuilder : public CVQCmdSetBuilderISImpl {
public:
    // The filter is passed on as a bare pointer, so it has to outlive the builder, which BuildSet
    // keeps for one call.
    CFilteredBuilder(std::shared_ptr<const CVQISCol> items, RKUIMFC::CContextCmdFilterI* filter)
        : CVQCmdSetBuilderISImpl(std::move(items))
    {
        SetFilter(filter);
    }
};

// The first QMainWindow among the top-level widgets, or null when there is none; with several,
// Qt's list order decides.
QWidget* MainWindowOf()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* frame = qobject_cast<QMainWindow*>(widget))
            return frame;
    }
    return nullptr;
}

} // namespace

// The models are looked up once, here; one that is not found at this point stays missing for the
// life of the object.
CISUICallbackImpl::CISUICallbackImpl(SISUICallbackEnv env)
    : m_env(std::move(env)), m_catalog(FindAppModel<CVQAppModelCatalogImpl>()), m_view(FindAppModel<CVQAppModelISViewImpl>())
{
}

// True guarantees a non-empty set. A missing catalogue, null items or a failed build all give
// false. The locked catalogue pointer keeps the command tables alive during the build.
bool CISUICallbackImpl::BuildSet(const std::shared_ptr<const CVQISCol>& items, RKUIMFC::CAppCommandsInfoI* extra,
                                 RKUIMFC::CContextCmdFilterI* filter, RKUIMFC::CAppCommandSet& set)
{
    auto catalog = m_catalog.lock();
    if (!catalog || !items)
        return false;
    RKUIMFC::CAppCommandsInfoCompImpl info(&catalog->GetItemCommandsInfo());
    if (extra)
        info.AddProvider(extra);
    CFilteredBuilder builder(items, filter);
    return builder.BuildCommandSet(info, set) && !set.empty();
}

bool CISUICallbackImpl::ShowRowContextMenu(const std::shared_ptr<const CVQISCol>& items,
                                           RKUIMFC::CAppCommandsInfoI* extra, RKUIMFC::CContextCmdFilterI* filter,
                                           QWidget*, const QPoint& screenPoint)
{
    bool shown = false;
    RunUserActionGuarded(L"CISUICallbackImpl::ShowRowContextMenu", [&] {
        RKUIMFC::CAppCommandSet set;
        if (!BuildSet(items, extra, filter, set))
            return;
        CCommandBarsI* bars = m_env.commandBars ? m_env.commandBars() : nullptr;
        // The main frame is asked only when no function was supplied; a supplied function that
        // returns null ends in the check below.
        if (!bars && !m_env.commandBars)
            GetMainFrameCommandBars(bars);
        VQVerifyNotNull(bars);
        CMenuDesc menu;
        if (!RKUIMFC::FillCommandMenu(*bars, set, menu))
            return;
        // Done before the menu opens, because its desktop actions work on the model's item. With
        // several items the model is reset and given none.
        if (auto view = m_view.lock()) {
            view->ResetSelectionCache();
            if (items->GetCount() == 1)
                view->SetSelectionIS(items->GetAt(0));
        }
        bars->TrackPopupMenu(menu, {screenPoint.x(), screenPoint.y()}, kTrackFlags);
        shown = true;
    });
    return shown;
}

bool CISUICallbackImpl::ExecuteDefaultCommand(const std::shared_ptr<const CVQISCol>& items,
                                              RKUIMFC::CAppCommandsInfoI* extra, RKUIMFC::CContextCmdFilterI* filter)
{
    bool posted = false;
    RunUserActionGuarded(L"CISUICallbackImpl::ExecuteDefaultCommand", [&] {
        RKUIMFC::CAppCommandSet set;
        // Past this point the set is not empty, so min_element cannot return end. Orders 30, 10,
        // 10 pick the second command.
        if (!BuildSet(items, extra, filter, set))
            return;
        // The lowest order; the first of equal orders.
        auto chosen = std::min_element(set.begin(), set.end(), [](const auto& a, const auto& b) { return a.order < b.order; });
        QWidget* target = m_env.mainWindow ? m_env.mainWindow() : MainWindowOf();
        // WM_COMMAND carries the id in the low 16 bits; a zero high word and a zero last parameter
        // mark it as a menu choice.
        posted = QBUI::PostWidgetMsg(target, {WM_COMMAND, static_cast<std::uintptr_t>(chosen->commandId & 0xFFFF), 0});
    });
    return posted;
}

bool BuildShellContextMenu(const CVQISPtr& item, std::vector<SMenuItem>& menu)
{
    auto view = FindAppModel<CVQAppModelISViewImpl>();
    if (!view || !item)
        return false;
    // The selection has to be set first, as the menu items are built from the model. Entries
    // already in the menu do not count towards the result.
    view->SetSelectionIS(item);
    const std::size_t before = menu.size();
    CDynamicMenuItemsShell([view] { return view; })(menu);
    return menu.size() > before;
}

} // namespace QBUI
