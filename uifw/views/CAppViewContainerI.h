#pragma once
// A view container of the main window: the tabs (id 1, state 3) or the docking panes (id 2,
// states 0 to 2). Every container learns of every view; the one that holds a view shows it.

#include "core/archive/CVQCADataReadI.h"
#include "core/archive/CVQCADataWriteI.h"
#include "core/uicontext/CVQCommandI.h"
#include "uifw/menus/CMenuDesc.h"
#include "uifw/views/CAppViewI.h"

#include <memory>
#include <vector>

namespace RKUIMFC {

// How a view is shown.
enum : int {
    kViewStateDocked = 0,
    kViewStateFloating = 1,
    kViewStatePane = 2,
    kViewStateTabbed = 3,
};

enum : int {
    kContainerTab = 1,
    kContainerDock = 2,
};

class CAppViewContainerI {
public:
    virtual ~CAppViewContainerI() = default;
    virtual int GetContainerId() = 0;
    virtual bool AcceptsState(int state) = 0;
    // A second registration of the same id is an error.
    virtual void AddView(const CAppViewPtr& view, CHostWndI* window) = 0;
    virtual bool RemoveView(int viewId) = 0;
    virtual void ShowView(int viewId) = 0;
    // Takes the view out of its frame or pane without destroying its window.
    virtual void CloseView(int viewId) = 0;
    virtual void SetViewState(int viewId, int state) = 0;
    virtual void ActivateView(int viewId) = 0;
    virtual void HideView(int viewId) = 0;
    // Caption, tooltip and icon from the view.
    virtual void UpdateView(int viewId) = 0;
    // Marks a view restored from a layout as shown here.
    virtual void RestoreShown(int viewId) = 0;
    virtual void GetViewIds(std::vector<int>& ids) = 0;
    virtual bool HasFrame(int viewId) = 0;
    virtual bool HoldsView(int viewId) = 0;
    virtual int GetViewState(int viewId) = 0;
    // The parent window of new views of this container.
    virtual CHostWndI* GetHostWnd() = 0;
    virtual void SaveLayout(CVQCADataWriteI& out) = 0;
    virtual void LoadLayout(CVQCADataReadI& in) = 0;
    // Appends the container's items for the view to its context menu.
    virtual void BuildContextMenu(const CAppViewPtr& view, CMenuDesc& menu) = 0;
    virtual bool FindCommand(UINT id, CVQCommandPtr& command) = 0;
};

using CAppViewContainerPtr = std::shared_ptr<CAppViewContainerI>;

} // namespace RKUIMFC
