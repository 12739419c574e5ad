#pragma once
// What every view of the shell is until its real window lands: an empty widget (or an empty
// dialog embedded as a child, as a modeless dialog in a docking pane is) inside a widget host,
// with the framework view interface and, for the views that take part in the open catalogue,
// the program's view interface, which keeps the catalogue between Initialise and Release.
//
// The title is the language string of the view's kind; a view without one takes the string
// of its view id. Ids the view manager draws (1, 2, ...) are no strings of their views.

#include "app/views/CVQAppViewI.h"
#include "uifw/views/CAppViewBaseImpl.h"

#include <QRect>

#include <memory>

class CVQCatalog;

namespace QBUI {

// How a view's window is made.
struct SAppViewWndParams {
    UINT controlId = 0;
    // The window's first geometry; an empty rectangle leaves it to the container.
    QRect initialRect;
    // An empty dialog embedded as a child instead of a plain widget.
    bool dialog = false;
};

class CAppViewPlaceholderImpl : public RKUIMFC::CAppViewBaseImpl,
                                public CVQAppViewI,
                                public std::enable_shared_from_this<CAppViewPlaceholderImpl> {
public:
    // answersAppView: whether QueryInterface answers CVQAppViewI; kindTitleId: the string of
    // the title (0: the string of the view id).
    CAppViewPlaceholderImpl(int viewId, bool answersAppView, UINT kindTitleId);
    ~CAppViewPlaceholderImpl() override;

    // The framework view id, and the program's view id when the view answers it.
    bool QueryInterface(const GUID& iid, std::shared_ptr<void>& out) override;
    CHostWndI* GetWnd() override;
    std::wstring GetTitle() override;

    HRESULT Initialise(const std::shared_ptr<CVQCatalog>& catalog) override;
    void Release() override { m_catalog.reset(); }
    void OnBeforeSave() override {}

    // Creates the window as a child of the parent's widget and answers its host, which owns
    // the widget. The internal-error CVQError when the parent is no widget host (or its
    // widget is gone): a child window cannot be made without its parent.
    std::shared_ptr<CHostWndI> CreateWnd(CHostWndI* parent, const SAppViewWndParams& params);

    // The catalogue given to Initialise; empty before it and after Release.
    const std::shared_ptr<CVQCatalog>& GetCatalog() const { return m_catalog; }

private:
    bool m_answersAppView;
    UINT m_kindTitleId;
    std::weak_ptr<CHostWndI> m_wnd;
    std::shared_ptr<CVQCatalog> m_catalog;
};

using CAppViewPlaceholderPtr = std::shared_ptr<CAppViewPlaceholderImpl>;

} // namespace QBUI
