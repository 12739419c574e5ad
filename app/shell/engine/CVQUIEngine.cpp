/*
 * Sets up the user-interface services in stages: the constructor makes what needs no window, Init
 * makes the document record and the item groups, and AttachToFrame makes what depends on the main
 * frame, each step using what earlier ones left in the members. Worker threads reach the engine
 * through GetOwnerWindow, so the frame pointer and the owner stack share one mutex. The theme can
 * be replaced at any time, with or without a frame to apply it to. The two free functions at the
 * end bracket long operations: Resume undoes the steps of Suspend in reverse order.
 */
#include "app/shell/engine/CVQUIEngine.h"

#include "app/itemtext/CISTooltipTextGenerator.h"
#include "app/models/CVQAppModelCatalogImpl.h"
#include "app/models/CVQAppModelISViewImpl.h"
#include "app/models/VQAppModels.h"
#include "app/navigation/CISViewNavigationContext.h"
#include "app/queue/CVQEngEventsProc.h"
#include "app/shell/engine/CProgressPanesHostI.h"
#include "app/shell/themes/VQAppThemeChoice.h"
#include "app/shell/views/VQAppViewFactories.h"
#include "core/resources/VQResources.h"
#include "core/uicontext/CVQUICntxFactoryHolder.h"
#include "core/uicontext/UIQuestion.h"
#include "platform/ui/commands/CCommandActions.h"
#include "services/groups/CVQISGroupsManager.h"
#include "services/settings/CVQAppSettings.h"
#include "uifw/dnd/CDragDropController.h"
#include "uifw/recent/CRecentFileListEx.h"
#include "uifw/views/CAppViewManager.h"
#include "uifw/widgets/containers/CAppViewContainerDockImpl.h"
#include "uifw/widgets/containers/CAppViewContainerTabImpl.h"
#include "uifw/widgets/dnd/CDragDropHookQtImpl.h"
#include "uifw/widgets/errorboxes/CTaskDialogSupportMailHyperLink.h"
#include "uifw/widgets/uicontext/CVQUICntxFactoryWndImpl.h"
#include "uifw/widgets/wndhelpers/CCatalogDocInfo.h"

#include <QMainWindow>

CVQUIEngine::CVQUIEngine(const CGuiExecutorPtr& executor) : m_executor(executor)
{
    m_engEventsProc = std::make_shared<VQAppCore::CVQEngEventsProc>(executor);
    m_dragDrop = std::make_shared<RKUIMFC::CDragDropController>();
    m_recentList = std::make_unique<VQMFCHlpr::CRecentFileListEx>(kRecentFirstCommand, L"MRU", L"catalog%d",
                                                                   kRecentSize, kRecentDisplayLength);
    // A theme exists from the start and is only ever replaced by another one, so GetTheme does not
    // answer null.
    m_theme = std::make_unique<QBUI::CAppThemeInfoBase>();
}

CVQUIEngine::~CVQUIEngine()
{
    // The installed factory asks this engine for owner windows: it must not outlive it.
    try {
        CVQUICntxFactoryHolder& holder = GetUICntxFactoryHolder();
        // Only this engine's own factory is withdrawn; a factory that was installed over it later
        // stays in place.
        if (m_cntxFactory && holder.GetFactory() == m_cntxFactory)
            holder.SetFactory(nullptr);
    } catch (const std::exception&) {
        // The holder is already gone at exit: nothing can reach the factory any more.
    }
}

void CVQUIEngine::Init(const CVQSettingsFilePtr& settings)
{
    CFileDlgFilter filter;
    filter.Reset(CFileDlgFilter::kSeparatorBar);
    // A failure here leaves Init before the document record and the groups are made.
    VQVerify(filter.AddFilter(5203, 5204));
    m_docInfo = std::make_shared<CCatalogDocInfo>(filter, LoadResStringOrThrow(5204), settings);

    m_groups = std::make_shared<CVQISGroupsManager>();
    try {
        // The default groups must exist before the loop, which only renames groups that FindById
        // finds.
        m_groups->FillDefault();
        static constexpr struct {
            std::uint32_t group;
            UINT name;
        } kNames[] = {{kISGroupAudio, 5372}, {kISGroupWebLinks, 5373}, {kISGroupActualFiles, 5374}};
        // The first failure ends the loop and keeps the names already set: when string 5373 is
        // missing, the audio group has its new name, while the web-links and actual-files groups
        // keep what FillDefault gave them.
        for (const auto& entry : kNames) {
            CVQISGroupPtr group;
            std::wstring name;
            VQVerify(m_groups->FindById(entry.group, group) && LoadResString(entry.name, name));
            group->SetName(name);
        }
    } catch (const CVQError&) {
        // The manager keeps what was set up so far.
    }
}

void CVQUIEngine::AttachToFrame(QMainWindow* frame, CCommandBarsI* commandBars)
{
    VQVerifyPtr(frame);
    VQVerifyPtr(commandBars);
    {
        // The lock is held for this assignment only. The mutex is not recursive, so a
        // GetOwnerWindow call made while the context window is created below would deadlock if the
        // lock were still held.
        std::lock_guard<std::mutex> lock(m_ownerMutex);
        m_frame = frame;
    }
    CreateContextWindow();

    m_viewManager = std::make_shared<RKUIMFC::CAppViewManager>(commandBars);
    CreateViewContainers(frame);
    QBUI::RegisterAppViewFactories(*m_viewManager);
    QBUI::CDragDropHookQtImpl::Hook(*m_dragDrop, frame);

    // The item-view model must be registered before the frame is attached; without it the attach
    // stops here, with neither the navigation context nor the UI operations made.
    auto itemView = FindAppModel<CVQAppModelISViewImpl>();
    VQVerifyNotNull(itemView);
    m_navigation = std::make_shared<QBUI::CISViewNavigationContext>(itemView);

    // The context window is looked up each time the manager asks, not captured now. The cast
    // answers null for a frame that offers no progress panes.
    m_uiOperations = std::make_shared<VQAppCore::CUIOperationsManager>(
        [this] { return GetContextWindow(); }, dynamic_cast<VQAppCore::CProgressPanesHostI*>(frame));
}

void CVQUIEngine::ApplyTheme(QMainWindow* frame, const QBUI::SAppSkin& skin)
{
    std::unique_ptr<QBUI::CAppThemeInfoBase> theme;
    try {
        theme = QBUI::PickAppTheme(skin.resourcePath, skin.iniFileName);
    } catch (const std::exception&) {
        theme.reset();
    }
    // Reached with no theme both when none was picked for the skin and when picking one threw.
    if (!theme)
        theme = std::make_unique<QBUI::CAppThemeInfoBase>(skin);
    // The former theme is destroyed here, so a pointer kept from an earlier GetTheme call is no
    // longer valid. The change takes effect even when there is no frame to apply it to.
    m_theme = std::move(theme);
    if (!frame)
        return;
    m_theme->ApplyToCommandBars(*frame);
    m_theme->ApplyToDockingPanes(*frame);
    m_theme->ApplyToControls(*frame);
}

void CVQUIEngine::CreateContextWindow()
{
    auto factory = std::make_shared<CVQUICntxFactoryWndImpl>(this);
    factory->SetQuestionTable(GetUIQuestionTable());
    CVQUICntxFactoryHolder& holder = GetUICntxFactoryHolder();
    holder.SetFactory(factory);
    holder.SetAppTitle(GetAppWindowTitle());
    m_cntxFactory = factory;

    CVQUICntxPtr context;
    ThrowIfFailed(factory->CreateUICntx(context));
    CVQUIQuestionerPtr questioner;
    ThrowIfFailed(factory->CreateQuestioner(questioner));
    // The questioner can only be set through the extended interface, so a context that does not
    // offer it ends the attach.
    auto settable = std::dynamic_pointer_cast<CVQUICntxExI>(context);
    VQVerifyNotNull(settable);
    settable->SetQuestioner(questioner);
    // Stored last: if a step above throws, GetContextWindow still answers its former value, never
    // a context without a questioner.
    m_contextWindow = context;
}

void CVQUIEngine::CreateViewContainers(QMainWindow* frame)
{
    std::shared_ptr<RKUIMFC::CAppViewContainerDockImpl> dock;
    RKUIMFC::CreateDockContainer(dock, *m_viewManager, frame);
    std::shared_ptr<RKUIMFC::CAppViewContainerTabImpl> tabs;
    RKUIMFC::CreateTabContainer(tabs, *m_viewManager, frame);
    // The new-window button posts its command to the frame as if it came from a menu.
    tabs->ShowNewWindowTab(kCommandNewCatalogList, [target = QPointer<QMainWindow>(frame)](UINT id) {
        if (!target)
            return;
        // The actions object must be a direct child of the frame. The queued call runs from the
        // event loop after the button's handler has returned. The method is found by its name and
        // int argument, so renaming it breaks the button at run time, not at compile time.
        if (auto* actions = target->findChild<QBUI::CCommandActions*>(QString(), Qt::FindDirectChildrenOnly))
            QMetaObject::invokeMethod(actions, "commandTriggered", Qt::QueuedConnection, Q_ARG(int, static_cast<int>(id)));
    });
}

QWidget* CVQUIEngine::GetOwnerWindow()
{
    std::lock_guard<std::mutex> lock(m_ownerMutex);
    // With dialogs A and B pushed, B is the owner. If B is destroyed before its pop, its entry
    // reads null and so does the answer; neither A nor the frame steps in until the entry is
    // popped.
    if (!m_ownerStack.empty())
        return m_ownerStack.back().data();
    return m_frame.data();
}

void CVQUIEngine::PushOwnerWindow(QWidget* dialog)
{
    std::lock_guard<std::mutex> lock(m_ownerMutex);
    m_ownerStack.emplace_back(dialog);
}

std::shared_ptr<QBUI::CISTooltipTextGenerator> CVQUIEngine::GetISUICallback()
{
    // The generator is made once and looks up the current catalogue whenever it asks for it, but
    // it keeps the settings record held at this first call. SetAppSettings must therefore come
    // earlier; a record set later would not reach the tooltips.
    if (!m_tooltips) {
        auto strings = std::make_shared<QBUI::CExtractISPropStrings>();
        m_tooltips = std::make_shared<QBUI::CISTooltipTextGenerator>(
            strings,
            [] {
                auto catalog = FindAppModel<CVQAppModelCatalogImpl>();
                return catalog ? catalog->GetCatalog() : nullptr;
            },
            [settings = m_appSettings] { return settings && settings->m_bDisplayISIDTip; });
    }
    return m_tooltips;
}

void CVQUIEngine::PopOwnerWindow()
{
    std::lock_guard<std::mutex> lock(m_ownerMutex);
    if (!m_ownerStack.empty())
        m_ownerStack.pop_back();
}

void SuspendEngineEvents(CVQUIEngine& engine) noexcept
{
    try {
        // Events are suspended before the views are locked. If locking throws, the suspension
        // still stands, so the matching Resume is needed all the same.
        if (auto proc = engine.GetEngineEventsProc())
            proc->SuspendEngineEvents();
        if (auto manager = engine.GetViewManager())
            manager->LockAllViews();
    } catch (const std::exception&) {
        // A view that cannot be locked does not stop the operation.
    }
}

void ResumeEngineEvents(CVQUIEngine& engine) noexcept
{
    try {
        // The views are unlocked first, so that events delivered by the resume below find them
        // unlocked.
        if (auto manager = engine.GetViewManager())
            manager->UnlockAllViews();
    } catch (const std::exception&) {
        // The events are resumed all the same.
    }
    if (auto proc = engine.GetEngineEventsProc())
        proc->ResumeEngineEvents();
}
