#pragma once
// The viewport part that the viewport mixin and the viewport window template share: the
// model and the controller, and what binding a window does with them.

#include "uifw/mvc/CHostWndI.h"
#include "uifw/mvc/CObserverI.h"
#include "uifw/mvc/CViewportI.h"

namespace RKMVC {

class CViewportImpl : public CViewportI {
public:
    // owner: the observer that is attached to the model.
    explicit CViewportImpl(CObserverI& owner) : m_owner(owner) {}
    CViewportImpl(const CViewportImpl&) = delete;
    CViewportImpl& operator=(const CViewportImpl&) = delete;
    // Leaves the model.
    ~CViewportImpl() override;

    bool GetModel(CSubjectPtr& model) override;
    void SetModel(const CSubjectPtr& model) override;
    bool GetController(CControllerPtr& controller) override;
    void SetController(const CControllerPtr& controller) override { m_controller = controller; }

    // Plugs the controller into window, attaches the owner to the model, and hands the model
    // and a clone of the controller to the viewports among window's direct children (which
    // stay unbound until their own binding).
    virtual void BindWindow(CHostWndI* window);

protected:
    const CControllerPtr& Controller() const { return m_controller; }

private:
    CObserverI& m_owner;
    CSubjectPtr m_model;
    CControllerPtr m_controller;
};

} // namespace RKMVC
