#pragma once
// The one object that binds the shell's user-interface services: the view manager with its
// containers and the registered view factories, the recent-catalogue list, the window UI
// context through which long operations prompt and report, the engine-event processor, the
// navigation context, the item-groups manager and the UI operations shown in the status bar.
// It is also the owner-window provider of the window UI context.
//
// The application creates it at start-up and calls Init at once; the main frame attaches it
// when its window exists. Everything but GetOwnerWindow runs on the GUI thread; the
// owner-window stack is changed there and read by workers whose UI context asks a question,
// so it is guarded by a lock.

#include "app/shell/engine/CUIOperationsManager.h"
#include "app/shell/themes/CAppThemeInfoBase.h"
#include "core/settings/CVQSettingsFileI.h"
#include "uifw/executor/CGuiExecutorI.h"
#include "uifw/widgets/uicontext/CVQUICntxWndCBI.h"

#include <QPointer>

#include <deque>
#include <memory>
#include <mutex>

class CCatalogDocInfo;
class CVQAppSettings;
class CCommandBarsI;
class CVQISGroupsManager;
class CVQUICntxFactoryI;
class QMainWindow;

namespace RKUIMFC {
class CAppViewManager;
class CDragDropController;
}
namespace VQMFCHlpr {
class CRecentFileListEx;
}
namespace VQAppCore {
class CVQEngEventsProc;
}
namespace QBUI {
class CISViewNavigationContext;
class CISTooltipTextGenerator;
}

class CVQUIEngine : public CVQUICntxWndCBI {
public:
    // The recent list's first command id, section, entry names, size and display length.
    static constexpr UINT kRecentFirstCommand = 57616;
    static constexpr int kRecentSize = 8;
    static constexpr int kRecentDisplayLength = 50;
    // The command of the tab row's new-window button: a new catalogue list.
    static constexpr UINT kCommandNewCatalogList = 904;

    // executor: the GUI thread's, to which the engine-event processor hands its drains.
    explicit CVQUIEngine(const CGuiExecutorPtr& executor);
    ~CVQUIEngine() override;
    CVQUIEngine(const CVQUIEngine&) = delete;
    CVQUIEngine& operator=(const CVQUIEngine&) = delete;

    // The catalogue document record (filter of strings 5203 and 5204, default extension
    // from 5204, the application's settings) and the item-groups manager with its default
    // groups, named from strings 5372-5374. A filter whose strings are missing throws the
    // internal error; an error while naming the groups is swallowed.
    void Init(const CVQSettingsFilePtr& settings);
    // The application's settings record that the engine and the commands read (the
    // tooltips' item id, the copy's options); none until the application hands it in,
    // which it does before the views are made.
    void SetAppSettings(std::shared_ptr<CVQAppSettings> settings) { m_appSettings = std::move(settings); }
    std::shared_ptr<CVQAppSettings> GetAppSettings() const { return m_appSettings; }

    // Binds the engine to the main frame: the window UI context, the view manager over the
    // command bars with its dock container (the frame's dock widgets) and tab container (a
    // tab widget made as the frame's child, for the frame to place; its new-window button
    // posts 904 to the frame's command actions) and the view factories, the drag-and-drop
    // controller hooked to the frame, the navigation
    // context on the item-view model, the UI operations (on the frame's progress panes when
    // the frame offers them). The frame and the command bars must outlive the engine's use
    // of them. Throws CVQError when a step fails.
    void AttachToFrame(QMainWindow* frame, CCommandBarsI* commandBars);

    // The theme that goes with the skin (the Office 2007 theme for its schemes, else the base
    // theme) replaces the former one and is applied to the frame's command bars, docking
    // panes and other controls, in that order. Never fails: the base theme is the fallback.
    void ApplyTheme(QMainWindow* frame, const QBUI::SAppSkin& skin = {});
    // The base theme until ApplyTheme chose one.
    QBUI::CAppThemeInfoBase* GetTheme() const { return m_theme.get(); }

    // Empty when the member is not made yet.
    CVQUICntxPtr GetContextWindow() const { return m_contextWindow; }
    std::shared_ptr<QBUI::CISViewNavigationContext> GetNavigationContext() const { return m_navigation; }
    std::shared_ptr<CCatalogDocInfo> GetCatalogDocInfo() const { return m_docInfo; }
    std::shared_ptr<CVQISGroupsManager> GetISGroupsManager() const { return m_groups; }
    VQAppCore::CUIOperationsManagerPtr GetUIOperations() const { return m_uiOperations; }
    std::shared_ptr<VQAppCore::CVQEngEventsProc> GetEngineEventsProc() const { return m_engEventsProc; }
    std::shared_ptr<RKUIMFC::CAppViewManager> GetViewManager() const { return m_viewManager; }
    // The controller that the views' drag supports are made with; made with the engine.
    std::shared_ptr<RKUIMFC::CDragDropController> GetDragDropController() const { return m_dragDrop; }
    // The GUI thread's executor given at construction.
    const CGuiExecutorPtr& GetExecutor() const { return m_executor; }
    VQMFCHlpr::CRecentFileListEx& GetRecentFileList() { return *m_recentList; }

    // The row tooltips' generator over the engine's one set of item property strings, made
    // on first use (CVQRCError when their strings are missing). GUI thread.
    std::shared_ptr<QBUI::CISTooltipTextGenerator> GetISUICallback();

    // Drops the engine's hold on the navigation context (at shut-down, before the models go).
    void ResetNavigationContext() { m_navigation.reset(); }

    // The top of the owner-window stack when it is not empty (null for a pushed null or a
    // window already gone); else the attached main frame; else null. Any thread.
    QWidget* GetOwnerWindow() override;
    // A dialog that runs a worker pushes itself while it is shown, so that the worker's
    // questions are parented to it, and pops itself when it goes. GUI thread.
    void PushOwnerWindow(QWidget* dialog);
    // Removes the top entry, if there is one.
    void PopOwnerWindow();

private:
    void CreateContextWindow();
    void CreateViewContainers(QMainWindow* frame);

    CGuiExecutorPtr m_executor;
    std::shared_ptr<RKUIMFC::CAppViewManager> m_viewManager;
    std::shared_ptr<CCatalogDocInfo> m_docInfo;
    std::shared_ptr<CVQAppSettings> m_appSettings;
    std::unique_ptr<VQMFCHlpr::CRecentFileListEx> m_recentList;
    std::unique_ptr<QBUI::CAppThemeInfoBase> m_theme;
    mutable std::mutex m_ownerMutex;
    std::deque<QPointer<QWidget>> m_ownerStack;
    QPointer<QMainWindow> m_frame;
    std::shared_ptr<CVQUICntxFactoryI> m_cntxFactory;
    CVQUICntxPtr m_contextWindow;
    std::shared_ptr<CVQISGroupsManager> m_groups;
    std::shared_ptr<QBUI::CISViewNavigationContext> m_navigation;
    VQAppCore::CUIOperationsManagerPtr m_uiOperations;
    std::shared_ptr<VQAppCore::CVQEngEventsProc> m_engEventsProc;
    std::shared_ptr<RKUIMFC::CDragDropController> m_dragDrop;
    std::shared_ptr<QBUI::CISTooltipTextGenerator> m_tooltips;
};

// Around scans and operations on selected items: Suspend counts a suspension of the engine
// events and locks every view; Resume unlocks every view and counts the suspension down,
// delivering what was queued when the count reaches 0 (also without a preceding Suspend).
// Errors inside are swallowed. GUI thread.
void SuspendEngineEvents(CVQUIEngine& engine) noexcept;
void ResumeEngineEvents(CVQUIEngine& engine) noexcept;
