#pragma once
// The command controller of the views: brings the application views up (the table of view
// commands below), moves through the item history (905 back, 906 forward), goes up to the
// parent item (907), back to the previous view (522), opens another catalogue list at the
// catalogue root (904), locates a found item in its folder (165) and runs the containers'
// view-state and tab commands (10301-10309).
//
// It also turns a burst of selection changes into one selection event: the item-view model
// posts the selection message (0x8073) through the GUI executor after each change; when one
// arrives while other tasks still wait in the executor, the event is put off to a single
// task queued behind them, so that five changes in a row give one event after the last.
//
// The inventory (922) and persons (923) views are off while the open catalogue has no
// inventory or persons module answering its interface: their views cannot be made without.
//
// Errors end a command quietly (logged). GUI thread only.

#include "model/item/SISKey.h"
#include "uifw/executor/CGuiExecutorI.h"
#include "uifw/mvc/CController.h"
#include "uifw/views/CAppViewI.h"

#include <functional>
#include <memory>

class CVQAppModelCatalogImpl;
class CVQAppModelISViewImpl;
class CVQUIEngine;

namespace QBUI {

struct SViewCmdEnv {
    std::shared_ptr<CVQUIEngine> engine;
    // The GUI executor through which the selection messages come; it must count its pending
    // tasks (CGuiExecutorI::GetPendingCount).
    CGuiExecutorPtr executor;
    // Locating an item in its folder (the scan commands'); empty: 165 is disabled.
    std::function<void(const SISKey&)> locateIS;
    // Brings back the pane of a kind the user closed, docked where the default arrangement
    // has it (the frame's layout); empty, or an empty answer: the command does nothing.
    std::function<RKUIMFC::CAppViewPtr(int kind)> openPane;
};

class CCmdCtrlView : public RKMVC::CController {
public:
    static constexpr UINT kMsgSelectionChanged = 0x8073;
    static constexpr UINT kCmdNewCatalogList = 904;
    static constexpr UINT kCmdBack = 905;
    static constexpr UINT kCmdForward = 906;
    static constexpr UINT kCmdUp = 907;
    static constexpr UINT kCmdPreviousView = 522;
    static constexpr UINT kCmdLocateInCatalog = 165;
    static constexpr UINT kCmdViewStateFirst = 10301;
    static constexpr UINT kCmdViewStateLast = 10309;

    struct SViewCommand {
        UINT id;
        int kind;
        // Made in a tab when none is open (else only an open one is activated, or a pane
        // of the default arrangement brought back through openPane).
        bool create;
    };
    static const SViewCommand kViewCommands[11];

    explicit CCmdCtrlView(SViewCmdEnv env);
    ~CCmdCtrlView() override;

    RKMVC::CControllerPtr Clone() override { return nullptr; }

    // The locating of the scan commands, once it exists (see SViewCmdEnv).
    void SetLocateIS(std::function<void(const SISKey&)> locate) { m_env.locateIS = std::move(locate); }

private:
    struct SSelectionState;

    void AddHandlers();
    void OnViewCommand(const SViewCommand& command);
    // A view of the kind is open.
    bool IsViewOpen(int kind) const;
    void OnNewCatalogList();
    void OnUp();
    bool CanGoUp() const;
    void OnLocateInCatalog();
    bool GetFocusedFoundItem(SISKey& key) const;
    void OnSelectionMessage();

    SViewCmdEnv m_env;
    std::shared_ptr<CVQAppModelCatalogImpl> m_catalogModel;
    std::shared_ptr<CVQAppModelISViewImpl> m_viewModel;
    std::shared_ptr<SSelectionState> m_selection;
};

} // namespace QBUI
