/*
 * Builds the search form's window and ties its three pages to the rest of the program. The pages
 * report changes and clicks through the host interface; the view answers by recomputing the Start
 * button, clearing all pages or posting the search through its environment. CreateViewWidget makes
 * the panel and the pages, so until it has run the page pointers are null. Initialise and Release
 * set the active flag, without which no criterion counts.
 */
#include "dialogs/search/CAppViewSearchFormImpl.h"

#include "app/shell/themes/CAppThemeInfoBase.h"
#include "core/errors/VQError.h"
#include "core/resources/VQResources.h"
#include "platform/ui/widgets/WidgetIds.h"
#include "platform/ui/widgets/WndMessageEvent.h"
#include "uifw/views/CAppViewManager.h"
#include "uifw/views/VQDockPaneHelpers.h"
#include "uifw/widgets/taskpanel/CTaskPanel.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace QBUI {

namespace {

// The view's window: it holds the task panel, sees Return and Escape pressed in any control
// below it, and re-themes the panel on the theme-changed message.
class CSearchFormWnd : public QWidget {
public:
    CSearchFormWnd(CAppViewSearchFormImpl& view, QWidget* parent) : QWidget(parent), m_view(view) {}

    // Reaches only the widgets that exist at the time of the call, so it has to run after all
    // pages are in the panel. A control added later would keep Return and Escape to itself.
    void WatchKeys()
    {
        for (QWidget* child : findChildren<QWidget*>())
            child->installEventFilter(this);
    }

protected:
    // Runs before the watched control gets the key, and returning true keeps the key from it. A
    // focused button is therefore not pressed by Return; the search starts instead.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Escape) {
                m_view.OnEscape();
                return true;
            }
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                m_view.StartSearch();
                return true;
            }
        }
        return QWidget::eventFilter(watched, event);
    }
    // The filter is set on the children alone, so this handles the same keys while the window
    // itself has the focus.
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_Escape)
            m_view.OnEscape();
        else if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
            m_view.StartSearch();
        else
            QWidget::keyPressEvent(event);
    }
    void focusInEvent(QFocusEvent* event) override
    {
        QWidget::focusInEvent(event);
        // The name field takes the focus.
        if (QWidget* name = QBUI::FindWidgetById(&m_view.GetCommonPage(), CVQDlgISSearchCmn::kCtlTexts[0]))
            name->setFocus(Qt::OtherFocusReason);
    }
    bool event(QEvent* event) override
    {
        if (QBUI::IsWndMessage(event, QBUI::kMsgThemeChanged)) {
            m_view.ApplyTheme();
            return true;
        }
        return QWidget::event(event);
    }

private:
    CAppViewSearchFormImpl& m_view;
};

// Falls back to a fixed word when the string resource cannot be loaded, so the foldable group
// never lacks its caption for that reason.
std::wstring MusicCaption()
{
    std::wstring text;
    return LoadResString(CAppViewSearchFormImpl::kMusicCaption, text) ? text : std::wstring(L"Music");
}

} // namespace

CAppViewSearchFormImpl::CAppViewSearchFormImpl(int viewId, SSearchFormEnv env)
    : CVQAppViewBaseImpl(viewId, kIconId, true), m_env(std::move(env))
{
}

CAppViewSearchFormImpl::~CAppViewSearchFormImpl() = default;

bool CAppViewSearchFormImpl::QueryInterface(const GUID& iid, std::shared_ptr<void>& out)
{
    if (iid == CSearchFormViewI::GetIID())
        return Answer<CSearchFormViewI>(out);
    return CVQAppViewBaseImpl::QueryInterface(iid, out);
}

QWidget* CAppViewSearchFormImpl::CreateViewWidget(QWidget* parent)
{
    auto* wnd = new CSearchFormWnd(*this, parent);
    wnd->setFocusPolicy(Qt::StrongFocus);
    auto* layout = new QVBoxLayout(wnd);
    layout->setContentsMargins(0, 0, 0, 0);
    m_panel = new XTPExt::CTaskPanel(wnd);
    m_panel->SetMargins(0);
    layout->addWidget(m_panel);

    // The pages get this view as their host and call it back from their signal handlers, so the
    // view must outlive them.
    m_common = new CVQDlgISSearchCmn(this, m_env.pages);
    m_music = new CVQDlgISSearchMusic(this);
    m_start = new CVQDlgISSearchStart(this, m_env.pages);
    m_panes = {m_common, m_music, m_start};

    XTPExt::CTaskPanelGroup* common = m_panel->AddGroup(QString(), m_common);
    common->SetCaptionVisible(false);
    common->SetExpandable(false);
    XTPExt::CTaskPanelGroup* music = m_panel->AddGroup(QString::fromStdWString(MusicCaption()), m_music);
    music->SetExpanded(false);
    XTPExt::CTaskPanelGroup* start = m_panel->AddGroup(QString(), m_start);
    start->SetCaptionVisible(false);
    start->SetExpandable(false);

    // Comes after the three AddGroup calls because it searches the window's descendants. The fresh
    // pages hold no criterion, so the update below leaves Start disabled.
    wnd->WatchKeys();
    ApplyTheme();
    UpdateStartButton();
    return wnd;
}

// The catalogue itself is not kept, only the fact that there is one. Text typed before this call
// starts to count now, hence the update of the button.
HRESULT CAppViewSearchFormImpl::Initialise(const std::shared_ptr<CVQCatalog>&)
{
    m_active = true;
    UpdateStartButton();
    return S_OK;
}

// The flag is dropped first: clearing the fields fires change signals that recompute the Start
// button, and with the flag off each of them finds it disabled.
void CAppViewSearchFormImpl::Release()
{
    m_active = false;
    ClearAll();
}

// Gives empty fields before the window is made. The options of the start page are not part of the
// result; that page writes them to the search model itself.
SSearchFormFields CAppViewSearchFormImpl::GetFields() const
{
    SSearchFormFields fields;
    if (!m_common || !m_music)
        return fields;
    fields.common = m_common->GetTexts();
    fields.categories = m_common->GetCategoryIds();
    fields.media = m_music->GetTexts();
    return fields;
}

bool CAppViewSearchFormImpl::HasAnyCriteria()
{
    if (!m_active)
        return false;
    for (CSearchFormPaneI* pane : m_panes) {
        if (pane && pane->HasCriteria())
            return true;
    }
    return false;
}

void CAppViewSearchFormImpl::UpdateStartButton()
{
    if (m_start)
        m_start->GetStartButton()->setEnabled(HasAnyCriteria());
}

void CAppViewSearchFormImpl::StartSearch()
{
    if (m_env.postSearch)
        m_env.postSearch();
}

void CAppViewSearchFormImpl::ClearAll()
{
    for (CSearchFormPaneI* pane : m_panes) {
        if (pane)
            pane->ClearCriteria();
    }
    // The fields' own change signals are not enough. With a category as the sole criterion no text
    // changes, so no signal would come and Start would stay enabled.
    UpdateStartButton();
}

void CAppViewSearchFormImpl::OnEscape()
{
    const auto manager = m_env.manager.lock();
    // The manager is held weakly and may be gone. If no pane was hidden, the focus stays where it
    // is.
    if (!manager || !RKUIMFC::HideAutoHiddenPane(*manager, GetId()))
        return;
    if (m_env.focusMainWindow)
        m_env.focusMainWindow();
}

// Does nothing while there is no theme or no panel, so it may be called at any time.
void CAppViewSearchFormImpl::ApplyTheme()
{
    CAppThemeInfoBase* theme = m_env.theme ? m_env.theme() : nullptr;
    if (theme && m_panel)
        theme->ApplyToTaskPanel(*m_panel);
}

void CAppViewFactorySearchFormImpl::CreateView(CHostWndI* parent, int viewId, RKUIMFC::CAppViewPtr& view,
                                               std::shared_ptr<CHostWndI>& window)
{
    auto created = std::make_shared<CAppViewSearchFormImpl>(viewId, m_env());
    // The window is made before either output is assigned, so an exception from here leaves the
    // caller's view and window as they were.
    std::shared_ptr<CHostWndI> wnd = created->CreateWnd(parent, 0);
    view = std::move(created);
    window = std::move(wnd);
}

} // namespace QBUI
