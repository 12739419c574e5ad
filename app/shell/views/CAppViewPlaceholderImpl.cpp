#include "app/shell/views/CAppViewPlaceholderImpl.h"

#include "core/resources/VQResources.h"
#include "platform/ui/widgets/WidgetIds.h"
#include "uifw/widgets/host/CWidgetHostWnd.h"

#include <QDialog>
#include <QWidget>

namespace QBUI {

CAppViewPlaceholderImpl::CAppViewPlaceholderImpl(int viewId, bool answersAppView, UINT kindTitleId)
    : RKUIMFC::CAppViewBaseImpl(viewId), m_answersAppView(answersAppView), m_kindTitleId(kindTitleId)
{
}

CAppViewPlaceholderImpl::~CAppViewPlaceholderImpl() = default;

bool CAppViewPlaceholderImpl::QueryInterface(const GUID& iid, std::shared_ptr<void>& out)
{
    out.reset();
    std::shared_ptr<CAppViewPlaceholderImpl> self = weak_from_this().lock();
    if (!self)
        return false;
    if (iid == IID_CAppViewI)
        out = std::static_pointer_cast<RKUIMFC::CAppViewI>(self);
    else if (m_answersAppView && iid == CVQAppViewI::GetIID())
        out = std::static_pointer_cast<CVQAppViewI>(self);
    return out != nullptr;
}

CHostWndI* CAppViewPlaceholderImpl::GetWnd()
{
    // The view manager's record holds the window as long as the view.
    return m_wnd.lock().get();
}

std::wstring CAppViewPlaceholderImpl::GetTitle()
{
    // The kind's title first: an id the view manager drew (1, 2, ...) is no string of the
    // view, and string 2 would name a catalogue list "Cancel".
    std::wstring title;
    if (m_kindTitleId != 0 && LoadResString(m_kindTitleId, title)) {
        const std::size_t lf = title.find(L'\n');
        if (lf != std::wstring::npos)
            title.resize(lf);
        return title;
    }
    return RKUIMFC::CAppViewBaseImpl::GetTitle();
}

HRESULT CAppViewPlaceholderImpl::Initialise(const std::shared_ptr<CVQCatalog>& catalog)
{
    m_catalog = catalog;
    return S_OK;
}

std::shared_ptr<CHostWndI> CAppViewPlaceholderImpl::CreateWnd(CHostWndI* parent, const SAppViewWndParams& params)
{
    QWidget* parentWidget = QBUI::CWidgetHostWnd::WidgetOf(parent);
    VQVerifyPtr(parentWidget);

    QWidget* widget = nullptr;
    if (params.dialog) {
        // Embedded, not a window of its own: a modeless dialog living in its pane.
        // (QDialog makes itself a window whatever flags it is given.)
        auto* dialog = new QDialog(parentWidget);
        dialog->setWindowFlags(Qt::Widget);
        dialog->setModal(false);
        widget = dialog;
    } else {
        widget = new QWidget(parentWidget);
    }
    QBUI::SetWidgetId(widget, static_cast<int>(params.controlId));
    if (!params.initialRect.isEmpty())
        widget->setGeometry(params.initialRect);
    widget->show();

    auto host = std::make_shared<QBUI::CWidgetHostWnd>(widget, true);
    m_wnd = host;
    return host;
}

} // namespace QBUI
