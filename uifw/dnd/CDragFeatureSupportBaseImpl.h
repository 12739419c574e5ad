#pragma once
// The common part of the drag supports: registered with the controller for its lifetime;
// StartDrag prepares, builds the data and begins the drag with this support as source; keys
// go to the controller (Escape cancels). The rest belongs to the derived supports.

#include "uifw/dnd/CDragDropController.h"

namespace RKUIMFC {

class CDragFeatureSupportBaseImpl : public CDragFeatureSupportI {
public:
    explicit CDragFeatureSupportBaseImpl(CDragDropControllerPtr controller);
    ~CDragFeatureSupportBaseImpl() override;
    CDragFeatureSupportBaseImpl(const CDragFeatureSupportBaseImpl&) = delete;
    CDragFeatureSupportBaseImpl& operator=(const CDragFeatureSupportBaseImpl&) = delete;

    // A CVQError on the way ends the start silently.
    void StartDrag(UINT mode, SPoint point) override;
    void OnDragEnter() override {}
    void OnDragLeave() override {}
    void OnKeyDown(UINT key) override;

    const CDragDropControllerPtr& GetController() const { return m_controller; }

private:
    CDragDropControllerPtr m_controller;
};

} // namespace RKUIMFC
