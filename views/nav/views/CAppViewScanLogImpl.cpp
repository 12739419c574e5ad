/*
 * Builds a splitter with a list of scan sessions beside a list of one session's entries, and fills
 * the first from the open catalogue. OnCreated looks the session module up once and keeps it in
 * m_module. From then on control runs through the selection handler, which fills the entry list
 * from that module for the chosen session id. The window's callbacks hold the view weakly, so they
 * do nothing once it is gone.
 */
#include "views/nav/views/CAppViewScanLogImpl.h"

#include "app/models/CVQAppModelCatalogImpl.h"
#include "app/models/CVQAppModelISViewImpl.h"
#include "app/models/VQAppModels.h"
#include "catalog/catalog/CVQCatalog.h"
#include "catalog/module/CatalogGuids.h"
#include "core/errors/VQError.h"
#include "scan/services/ItemCatalogModules.h"
#include "platform/ui/widgets/WidgetIds.h"
#include "uifw/routing/VQHandlerGuard.h"
#include "uifw/views/CAppViewManager.h"
#include "views/nav/views/CSplitViewSessionData.h"
#include "views/nav/views/CSplitViewSessionsList.h"

#include <QEvent>
#include <QSplitter>
#include <QVBoxLayout>

namespace QBUI {

namespace {

std::shared_ptr<VQReadISMedia::CCatModuleI> CatalogSessions(const CVQCatalog& catalog)
{
    return VQScan::FindCatalogModule<VQReadISMedia::CCatModuleI>(catalog, GUID_CM_ISMediaReader,
                                                                 IID_VQReadISMediaCatModuleI);
}

// Makes the view the active one when one of its lists takes the focus.
class CFocusWatch : public QObject {
public:
    CFocusWatch(QObject* parent, std::function<void()> onFocus) : QObject(parent), m_onFocus(std::move(onFocus)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Activation is a side effect only. The base filter below returns false, so the list still
        // receives its focus event.
        if (event->type() == QEvent::FocusIn && m_onFocus)
            m_onFocus();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_onFocus;
};

} // namespace

CAppViewScanLogImpl::CAppViewScanLogImpl(int viewId, SDetailViewEnv env)
    : CVQAppViewBaseImpl(viewId, kIconId, false), m_env(std::move(env)), m_lookup(&CatalogSessions)
{
}

CAppViewScanLogImpl::~CAppViewScanLogImpl() { SetModel(nullptr); }

CSplitViewSessionsList* CAppViewScanLogImpl::GetSessionsList() const { return m_sessions.data(); }

CSplitViewSessionData* CAppViewScanLogImpl::GetSessionData() const { return m_data.data(); }

std::wstring CAppViewScanLogImpl::GetTitle()
{
    std::wstring title;
    if (!LoadResString(kTitle, title))
        return {};
    // For a string "Log\nDetails" the line feed is at 3 and the title is "Log". Without a line
    // feed, find returns npos and the whole string is kept.
    return title.substr(0, title.find(L'\n'));
}

QWidget* CAppViewScanLogImpl::CreateViewWidget(QWidget* parent)
{
    // The view's window holds the splitter, which fills it.
    auto* window = new QWidget(parent);
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    m_splitter = new QSplitter(Qt::Horizontal, window);
    layout->addWidget(m_splitter.data());
    QBUI::SetWidgetId(m_splitter.data(), kSplitterId);
    // Neither list can be dragged down to nothing.
    m_splitter->setChildrenCollapsible(false);
    m_sessions = new CSplitViewSessionsList(m_splitter.data());
    m_data = new CSplitViewSessionData(m_splitter.data());
    m_sessions->resize(100, 100);
    m_data->resize(100, 100);
    // Index 1 is the entry list. The sessions list keeps stretch 0, so extra width goes to the
    // entries.
    m_splitter->setStretchFactor(1, 1);

    const std::weak_ptr<CVQAppViewBaseImpl> weak = weak_from_this();
    // The watch is a child of the splitter and is deleted with it.
    auto* watch = new CFocusWatch(m_splitter.data(), [weak] {
        if (auto view = std::static_pointer_cast<CAppViewScanLogImpl>(weak.lock()))
            view->Activate();
    });
    m_sessions->installEventFilter(watch);
    m_data->installEventFilter(watch);
    // The module is read from the view at each selection and not captured here, because
    // LookUpSessions sets it only later, in OnCreated.
    m_sessions->SetSelectionHandler([weak](std::uint64_t sessionId) {
        auto view = std::static_pointer_cast<CAppViewScanLogImpl>(weak.lock());
        if (view && view->m_data)
            view->m_data->Fill(view->m_module, sessionId);
    });
    return window;
}

void CAppViewScanLogImpl::OnCreated()
{
    // A missing item-view model is no error: the lists are filled all the same.
    if (const auto isView = FindAppModel<CVQAppModelISViewImpl>())
        SetModel(isView);
    BindWindow(GetWnd());
    LookUpSessions();
    if (!m_sessions || !m_data)
        return;
    std::shared_ptr<CVQCatModuleISI> items;
    if (const auto catalogModel = FindAppModel<CVQAppModelCatalogImpl>()) {
        if (const std::shared_ptr<CVQCatalog> catalog = catalogModel->GetCatalog())
            items = catalog->GetISModule();
    }
    // Set before the sessions are filled, so that the entry list already has it when a session is
    // selected. It is null when no catalogue is open.
    m_data->SetItemModule(std::move(items));
    m_sessions->Fill(m_module);
}

void CAppViewScanLogImpl::LookUpSessions()
{
    // Cleared first, so that any way out without a result leaves no module of an earlier lookup.
    m_module.reset();
    const auto catalogModel = FindAppModel<CVQAppModelCatalogImpl>();
    const std::shared_ptr<CVQCatalog> catalog = catalogModel ? catalogModel->GetCatalog() : nullptr;
    if (catalog && m_lookup) {
        // A CVQError from the lookup counts as a catalogue without sessions, and the view is still
        // created. Other exceptions pass on to the caller.
        try {
            m_module = m_lookup(*catalog);
        } catch (const CVQError&) {
            m_module.reset();
        }
    }
}

void CAppViewScanLogImpl::Activate()
{
    // Called from an event filter, and an exception must not travel through Qt's event dispatch,
    // hence the guard.
    RunHandlerGuarded(L"CAppViewScanLogImpl::Activate", [&] {
        ActivateDetailView(m_env, std::dynamic_pointer_cast<RKUIMFC::CAppViewI>(weak_from_this().lock()));
    });
}

} // namespace QBUI
