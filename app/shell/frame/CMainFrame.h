#pragma once
// The program's one top-level window: menus and toolbars that follow the catalogue state, a
// status bar with the selection and progress panes, the start page while no catalogue is
// open, the tabbed views and docking panes of the view manager while one is, and the
// viewport through which every command and window message first passes the chain of
// command controllers. Its view layout is kept in the layout file between runs.
//
// Routing: a window message goes to the controller chain first, then to the frame's own
// handlers; a command goes to the chain, then to the active view, then to the frame. GUI
// thread only.

#include "app/shell/common/VQCommonCommandEnv.h"
#include "app/shell/edit/VQEditCommandSeams.h"
#include "app/shell/engine/CProgressPanesHostI.h"
#include "app/shell/frameapi/CMainFrameI.h"
#include "core/settings/CVQSettingsFileI.h"
#include "platform/ui/widgets/WndMessageEvent.h"
#include "uifw/mvc/CChainControllerImpl.h"
#include "uifw/mvc/CMFCViewport.h"
#include "uifw/routing/CMsgTarget.h"

#include <QMainWindow>
#include <QPointer>

#include <functional>
#include <memory>
#include <string>

class CCommandBarsI;
class CVQAppModelCatalogImpl;
class CVQAppModelISViewImpl;
class CVQCatalog;
class CVQUIEngine;
class QStackedWidget;

namespace QBUI {
class CCommandActions;
class CStatusBarPanes;
class CWidgetHostWnd;
} // namespace QBUI

namespace XTPExt {
class CMarkupPane;
}

namespace QBUI {

class CCmdCtrlCatalog;
class CCmdCtrlIS;
class CCmdCtrlSearch;
class CCmdCtrlView;
class CFrameCommandBars;
struct SScanDialogSeams;
class CLayoutFile;

class CMainFrame : public QMainWindow,
                   public RKMVC::CMFCViewport,
                   public VQAppCore::CProgressPanesHostI,
                   public CMainFrameI {
    Q_OBJECT

public:
    // The program's window messages the frame handles.
    static constexpr UINT kMsgDrainEngineEvents = 0x806F;
    static constexpr UINT kMsgCheckForUpdate = 0x8070;
    static constexpr UINT kMsgActivateCatalogTree = 0x8074;
    // Posted to every descendant when the theme changed.
    static constexpr UINT kMsgThemeChanged = QBUI::kMsgThemeChanged;

    // The status-bar panes: selection (1 and 2) and those of a running operation.
    static constexpr int kPaneState = 23367;
    static constexpr int kPaneFocusedItem = 23368;
    static constexpr int kPaneSelection = 23369;
    static constexpr int kPaneProgressText = 23370;
    static constexpr int kPaneProgressBar = 23371;
    static constexpr int kPaneProgressCancel = 23372;

    // The hint with which the frame itself changes the item-view model's selection: the
    // frame does not react to its own changes.
    static constexpr int kSenderHint = 0x4D46;

    // The engine and the settings (for the window placement) must outlive the frame.
    CMainFrame(std::shared_ptr<CVQUIEngine> engine, CVQSettingsFilePtr settings, QWidget* parent = nullptr);
    ~CMainFrame() override;

    // Makes the window's parts: command bars, shortcuts, status bar, the engine's views,
    // the controllers, the bars of the state without a catalogue, the start page and the
    // theme. False (logged) when a part cannot be made; the window is then unusable.
    bool Create();

    QWidget* GetWindow() override { return this; }

    // The window title from the open catalogue's name and the models' modified state. The
    // frame observes every application model of the list it found when it was created and
    // refreshes the title after each of their messages.
    void UpdateTitle() override;
    // Panes 1 and 2 from the item-view model's selection.
    void UpdateSelectionPanes();

    // After a catalogue was opened or created: the command bars of an open catalogue, the
    // saved layout (or the default one) with every view bound to the catalogue. S_OK, or
    // the code of the error that stopped it.
    HRESULT OpenCatalogLayout(const std::shared_ptr<CVQCatalog>& catalog) override;
    // Before the catalogue is closed: the layout saved, the views released and closed, the
    // start page again.
    void CloseCatalogLayout() override;
    void ShowStartPage(bool show);
    void ShowStartPageNow() { ShowStartPage(true); }
    bool IsStartPageShown() const { return m_startPageShown; }
    bool IsCatalogOpen() const override { return m_catalogOpen; }

    // The texts of the bars, views and windows in the current UI language.
    void ReloadUITexts(bool catalogOpen) override;
    // The bars of the state: toolbars, the hidden view toolbars and the context menus.
    void BuildCommandBars(bool catalogOpen);
    // The engine's theme on the frame, then 0x8065 to every descendant.
    void OnThemeChanged() override;

    bool AddProgressPanes(VQAppCore::SProgressPanes& panes) override;
    void RemoveProgressPanes() override;

    std::shared_ptr<CVQAppModelISViewImpl> GetISViewModel() const override;
    CFrameCommandBars& GetFrameCommandBars() const { return *m_commandBars; }
    QBUI::CCommandActions& GetCommandActions() const override { return *m_actions; }
    bool SetMenuFill(UINT id, MenuFill fill) override;
    QBUI::CStatusBarPanes* GetStatusBarPanes() const { return m_statusBar; }
    XTPExt::CMarkupPane* GetStartPage() const;

    // The chain of command controllers; a controller added is plugged into the frame.
    void AddController(const RKMVC::CControllerPtr& controller);
    RKMVC::CChainControllerImpl& GetControllerChain() const { return *m_chain; }
    // The controller of the item commands, whose seams the application fills.
    CCmdCtrlIS& GetItemController() const { return *m_itemController; }
    // The dialogs and the progress of the scan and update commands (161, 169): without them
    // both stay disabled. May come before or after Create. A library that fills some fields
    // reads them first (GetScanDialogs) and sets them back with its own filled.
    void SetScanDialogs(SScanDialogSeams dialogs);
    const SScanDialogSeams& GetScanDialogs() const { return *m_scanDialogs; }
    // What the common commands and the tips' links use, and the editing commands' dialogs:
    // the application and each window library fill their own fields.
    SCommonCommandEnv& GetCommonCommandEnv() override { return m_commonEnv; }
    SEditCommandSeams& GetEditSeams() override { return m_editSeams; }
    CCmdCtrlCatalog& GetCatalogController() const { return *m_catalogController; }
    CCmdCtrlView& GetViewController() const { return *m_viewController; }
    CCmdCtrlSearch& GetSearchController() const { return *m_searchController; }
    // The frame's own handlers, asked after the chain and the active view.
    CMsgMap& GetFrameMsgMap() { return m_frameTarget.GetMsgMap(); }

    // Saves the open catalogue when the user answers Yes to the close prompt; false when it
    // was not saved (the window then stays open). Without one, nothing can be saved.
    void SetSaveHandler(std::function<bool()> save) { m_save = std::move(save); }
    // Run after every command the frame handled: finds a catalogue whose unsaved changes the
    // database engine undid (and opens it again); none by default. The title follows after
    // it, so that the modified mark shows what the command left unsaved.
    void SetAfterCommandHandler(std::function<void()> check) { m_afterCommand = std::move(check); }
    // The automatic update check that 0x8070 runs; none by default.
    void SetUpdateCheck(std::function<void()> check) { m_updateCheck = std::move(check); }

    BOOL OnWndMsg(UINT message, WPARAM wparam, LPARAM lparam, LRESULT* result) override;
    BOOL OnCmdMsg(UINT id, int code, void* extra, SCmdHandlerInfo* info) override;
    void Update(RKMVC::CSubjectI* subject, int hint, RKMVC::CMessageI* message) override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    // The command's way through the frame: its viewport, the active view, its own handlers.
    BOOL RouteCmdMsg(UINT id, int code, void* extra, SCmdHandlerInfo* info);
    class CTitleObserver;

    void CreateStatusBar();
    void CreateControllers();
    // The item controller's scan and update commands over the scan dialogs.
    void FillItemScanSeams();
    void CreateStartPage();
    void AddFrameHandlers();
    void ApplyAccelerators();
    // True when the window may close.
    bool OnClose();
    void ActivateCatalogTree();
    void DrainEngineEvents();
    // The tab widget of the view manager's tab container; null before the engine made it.
    QWidget* GetTabClient() const;
    void AttachTabClient();
    void RunCommand(UINT id);

    std::shared_ptr<CVQUIEngine> m_engine;
    CVQSettingsFilePtr m_settings;
    std::shared_ptr<CVQAppModelCatalogImpl> m_catalogModel;
    std::shared_ptr<CVQAppModelISViewImpl> m_viewModel;
    std::shared_ptr<RKMVC::CChainControllerImpl> m_chain;
    std::shared_ptr<CCmdCtrlIS> m_itemController;
    std::unique_ptr<SScanDialogSeams> m_scanDialogs;
    SCommonCommandEnv m_commonEnv;
    SEditCommandSeams m_editSeams;
    std::shared_ptr<CCmdCtrlCatalog> m_catalogController;
    std::shared_ptr<CCmdCtrlView> m_viewController;
    std::shared_ptr<CCmdCtrlSearch> m_searchController;
    std::unique_ptr<QBUI::CWidgetHostWnd> m_host;
    QBUI::CCommandActions* m_actions;
    std::unique_ptr<CFrameCommandBars> m_commandBars;
    std::unique_ptr<CLayoutFile> m_layout;
    CMsgTarget m_frameTarget;
    QBUI::CStatusBarPanes* m_statusBar = nullptr;
    QStackedWidget* m_central;
    QPointer<XTPExt::CMarkupPane> m_startPage;
    bool m_startPageShown = false;
    bool m_catalogOpen = false;
    std::wstring m_title;
    std::function<bool()> m_save;
    std::function<void()> m_afterCommand;
    int m_commandDepth = 0; // commands running inside OnCmdMsg now
    std::function<void()> m_updateCheck;
    std::unique_ptr<CTitleObserver> m_titleObserver;
};

} // namespace QBUI

// The command bars of the current thread's main window; false off the GUI thread, without
// a main window, or before its bars exist.
bool GetMainFrameCommandBars(CCommandBarsI*& commandBars);
