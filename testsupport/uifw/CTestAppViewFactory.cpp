/*
 * Makes a view and its window under one id, hands both to the caller and keeps shared references.
 * The view has only a raw pointer to its window, which the kept reference holds valid after the
 * caller lets go.
 */
#include "testsupport/uifw/CTestAppViewFactory.h"

#include "core/errors/VQError.h"

void CTestAppViewFactory::CreateView(CHostWndI* parent, int viewId, RKUIMFC::CAppViewPtr& view,
                                     std::shared_ptr<CHostWndI>& window)
{
    // Thrown before anything is changed, so the outputs, the maps and the count stay as they were.
    if (m_failing)
        throw CVQError(E_FAIL, L"The view could not be created.");
    auto wnd = std::make_shared<CTestWnd>(static_cast<UINT>(viewId), L"View " + std::to_wstring(viewId));
    auto v = std::make_shared<CTestAppView>(viewId, wnd.get());
    if (m_stateValue)
        v->SetStateValue(*m_stateValue);
    // A second view with the same id replaces the first here, while the count includes both.
    m_views[viewId] = v;
    m_windows[viewId] = wnd;
    m_lastParent = parent;
    ++m_createdCount;
    view = v;
    window = wnd;
}

std::shared_ptr<CTestAppView> CTestAppViewFactory::View(int viewId) const
{
    auto it = m_views.find(viewId);
    return it == m_views.end() ? nullptr : it->second;
}
