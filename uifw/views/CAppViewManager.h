#pragma once
// Owns every open application view of the main window: creates views through one factory
// per view kind, keeps one record per view with the most recently activated first, draws
// view ids, remembers the active and the previous view, places each view in a container
// (tabs or docking panes), lets a view veto its closing, builds a view's context menu from
// what every container offers, runs the containers' commands, and saves and restores the
// arrangement as a block of the layout file.

#include "core/files/CVQSimpleRecIDGen.h"
#include "core/uicontext/CVQCommandI.h"
#include "uifw/menus/CCommandBarsI.h"
#include "uifw/views/CAppViewContainerI.h"
#include "uifw/views/CAppViewFactoryI.h"

#include <cstddef>
#include <memory>
#include <unordered_map>
#include <vector>

namespace RKUIMFC {

class CAppViewManager {
public:
    // commandBars shows the context menus; it must outlive the manager.
    explicit CAppViewManager(CCommandBarsI* commandBars);
    ~CAppViewManager();
    CAppViewManager(const CAppViewManager&) = delete;
    CAppViewManager& operator=(const CAppViewManager&) = delete;

    // A later factory for a kind replaces the earlier.
    void RegisterFactory(int kind, const CAppViewFactoryPtr& factory);
    bool HasFactory(int kind) const { return m_factories.count(kind) != 0; }
    std::size_t GetFactoryCount() const { return m_factories.size(); }
    void AddContainer(const CAppViewContainerPtr& container);
    bool GetContainer(int containerId, CAppViewContainerPtr& container) const;
    // The first container that holds, respectively accepts; empty when none does.
    CAppViewContainerPtr FindHoldingContainer(int viewId) const;
    CAppViewContainerPtr FindAcceptingContainer(int state) const;

    std::size_t GetViewCount() const { return m_records.size(); }
    CAppViewPtr GetViewAt(std::size_t index) const;
    int GetViewKindAt(std::size_t index) const;
    bool GetActiveView(CAppViewPtr& view) const;
    CAppViewPtr GetPreviousView() const { return m_previous; }
    bool FindViewIndex(int viewId, std::size_t& index) const;
    bool FindViewIndex(const CAppViewPtr& view, std::size_t& index) const;
    // From position on, the first record of the kind (at 0: the front view of the kind).
    bool FindFirstOfKind(int kind, std::size_t& position) const;

    // id 0 draws a free id. False on any error (a record already made stays).
    bool OpenView(int kind, int state, int viewId, CAppViewPtr* view = nullptr, std::size_t* index = nullptr);
    // neighbour: 0 none, -1 the docking manager's client pane, else an open docked view's id.
    bool CreateDockedView(int kind, int state, int viewId, const SRect& rect, int direction, int neighbour,
                          CAppViewPtr* view = nullptr, std::size_t* index = nullptr);

    void SetActiveView(const CAppViewPtr& view);
    void BackToPreviousView();
    void ActivateView(int viewId);
    void UpdateView(std::size_t index);
    int GetViewContainerState(std::size_t index);

    // A container reports that the user closed the view's frame or pane (and CloseView ends
    // here). Not forced and vetoed: the view is only hidden.
    void RemoveView(int viewId, bool forced);
    // Not forced and vetoed: nothing changes. Errors are dropped.
    void CloseView(int viewId, bool forced);
    // Closes every view, vetoes or not.
    void CloseAll();
    void LockAllViews();
    void UnlockAllViews();

    void ShowViewContextMenu(int viewId, SPoint screenPoint);
    // The first container that has a command for the id runs it; nothing when none has.
    void ExecuteCommand(UINT commandId, const CVQUICntxPtr& uiContext);

    // S_OK, or E_FAIL with what was written so far left in out.
    HRESULT SaveLayout(CVQCADataWriteI& out);
    // S_OK, or E_FAIL with every view closed again.
    HRESULT LoadLayout(CVQCADataReadI& in);

    CCommandBarsI* GetCommandBars() const { return m_commandBars; }

private:
    struct SRecord {
        CAppViewPtr view;
        std::shared_ptr<CHostWndI> window;
        int kind = 0;
    };
    class CLayoutAdapter;

    int DrawViewId();
    // Creates the view in the container accepting state and puts its record at the front.
    void CreateRecord(int kind, int state, int viewId);
    void MoveToFront(std::size_t index);
    // Hands out the record just created (at the front); true.
    bool AnswerFront(CAppViewPtr* view, std::size_t* index) const;
    CAppViewContainerPtr HoldingContainerOrThrow(int viewId) const;
    CAppViewContainerPtr AcceptingContainerOrThrow(int state) const;
    void RestoreView(int kind, int state, int viewId, CVQCADataReadI& in);
    void DropRecord(std::size_t index);

    CCommandBarsI* m_commandBars;
    std::vector<SRecord> m_records;
    std::unordered_map<int, CAppViewFactoryPtr> m_factories;
    CVQSimpleRecIDGen m_idGen;
    std::vector<CAppViewContainerPtr> m_containers;
    CAppViewPtr m_active;
    CAppViewPtr m_previous;
};

} // namespace RKUIMFC
