/*
 * Holds a viewport's model and controller until BindWindow puts them to use, and passes both down
 * the window tree one level per binding. Replacing the model or destroying the viewport detaches
 * the owner first.
 */
#include "uifw/mvc/CViewportImpl.h"

namespace RKMVC {

CViewportImpl::~CViewportImpl()
{
    if (m_model)
        m_model->Detach(&m_owner);
}

bool CViewportImpl::GetModel(CSubjectPtr& model)
{
    if (!m_model)
        return false;
    model = m_model;
    return true;
}

void CViewportImpl::SetModel(const CSubjectPtr& model)
{
    if (m_model)
        m_model->Detach(&m_owner);
    m_model = model;
}

bool CViewportImpl::GetController(CControllerPtr& controller)
{
    if (!m_controller)
        return false;
    controller = m_controller;
    return true;
}

void CViewportImpl::BindWindow(CHostWndI* window)
{
    if (m_controller)
        m_controller->PlugIn(window);
    if (m_model)
        m_model->Attach(&m_owner);
    if (!window)
        return;
    for (CHostWndI* child : window->GetChildren()) {
        CViewportI* viewport = child ? child->GetViewport() : nullptr;
        if (!viewport)
            continue;
        if (m_model)
            viewport->SetModel(m_model);
        // A controller refuses a second PlugIn while plugged, so each child viewport needs one of
        // its own.
        if (m_controller)
            viewport->SetController(m_controller->Clone());
    }
}

} // namespace RKMVC
