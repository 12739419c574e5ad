#pragma once
// The base of the views that show nothing of their own (the catalogue overview and the test
// view): an empty child window that observes the item-view model and, once bound to a
// catalogue, becomes the active view when it gets the focus. They answer the framework's
// view id but not the program's view interface, so nothing binds them: their messages and
// their focus change nothing.

#include "uifw/mvc/CMFCViewport.h"
#include "uifw/tree/CRKAppViewUICallbackI.h"
#include "views/list/base/CVQAppViewBaseImpl.h"

#include <memory>

class CVQAppModelCatalogImpl;
class CVQAppModelISViewImpl;

namespace RKUIMFC {
class CAppViewManager;
}

namespace QBUI {

class CAppViewEmptyBaseImpl : public CVQAppViewBaseImpl, public RKMVC::CMFCViewport, public CRKAppViewUICallbackI {
public:
    // manager: the view manager whose active view the view becomes (held weakly; none: never).
    CAppViewEmptyBaseImpl(int viewId, std::weak_ptr<RKUIMFC::CAppViewManager> manager);

    // The viewport observes the item-view model from now on.
    void OnCreated() override;
    // Marks the view bound (nothing calls it while the view does not answer the program's
    // view interface).
    HRESULT Initialise(const std::shared_ptr<CVQCatalog>&) override;
    void Release() override { m_loaded = false; }

    // Every model message is received and left alone.
    void Update(RKMVC::CSubjectI*, int, RKMVC::CMessageI*) override {}

    // The focus makes a bound view the active one.
    void OnSetFocus() override;
    void OnKillFocus() override {}
    void OnLButtonDown(UINT, SPoint) override {}
    void OnKeyDown(UINT, UINT, UINT) override {}
    bool PreTranslateMessage(const SMsg&) override { return false; }

    bool IsLoaded() const { return m_loaded; }

protected:
    QWidget* CreateViewWidget(QWidget* parent) override;

private:
    std::weak_ptr<RKUIMFC::CAppViewManager> m_manager;
    std::weak_ptr<CVQAppModelCatalogImpl> m_catalogModel;
    std::weak_ptr<CVQAppModelISViewImpl> m_isViewModel;
    bool m_loaded = false;
};

// The catalogue overview (view kind 9): brought to the front by command 919 when one is
// open, never made by it.
class CAppViewCatOverviewImpl : public CAppViewEmptyBaseImpl {
public:
    using CAppViewEmptyBaseImpl::CAppViewEmptyBaseImpl;
};

} // namespace QBUI
