#pragma once
// One window's part in drags: a drag source and a drop target at once. Points are screen
// points; key states are the MK_ flags of mouse messages.

#include "uifw/dnd/CDragFeatureI.h"
#include "uifw/routing/VQUITypes.h"

class CHostWndI;

namespace RKUIMFC {

class CDragTask;

// Drag modes: bit 0 a drag with the left button, bit 1 with the right button.
inline constexpr UINT kDragModeLeft = 0x1;
inline constexpr UINT kDragModeRight = 0x2;

class CDragFeatureSupportI {
public:
    virtual ~CDragFeatureSupportI() = default;
    virtual bool CanStartDrag(SPoint point, UINT mode) = 0;
    virtual void StartDrag(UINT mode, SPoint point) = 0;
    // Asked on every move over the window: whether the data may be dropped there.
    virtual bool CanDrop(CDragTask& task, SPoint point, UINT keyState) = 0;
    virtual void Drop(const CDragFeaturePtr& data, SPoint point, UINT keyState) = 0;
    virtual void OnDragEnter() = 0;
    virtual void OnDragLeave() = 0;
    virtual void OnKeyDown(UINT key) = 0;
    // The window that shows the feedback and whose rectangle decides hovering.
    virtual CHostWndI* GetWindow() = 0;
    virtual void PrepareDrag(UINT mode, SPoint point) = 0;
    virtual void CreateDragFeature(CDragFeaturePtr& data, UINT mode, SPoint point) = 0;
};

} // namespace RKUIMFC
