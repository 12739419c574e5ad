#pragma once
// One running drag: the source and the current target with its window, the dragged data,
// the cursor in use and the mode. It lives from the controller's BeginDrag to its EndDrag.

#include "uifw/dnd/CDragDropWndOpsI.h"
#include "uifw/dnd/CDragFeatureSupportI.h"

namespace RKUIMFC {

class CDragTask {
public:
    CDragTask(CDragFeaturePtr data, UINT mode, CDragFeatureSupportI* source);

    const CDragFeaturePtr& GetDragData() const { return m_data; }
    UINT GetMode() const { return m_mode; }
    CDragFeatureSupportI* GetSource() const { return m_source; }
    CDragFeatureSupportI* GetCurrentTarget() const { return m_target; }
    CHostWndI* GetCurrentTargetWindow() const { return m_targetWindow; }
    EDragCursor GetCursor() const { return m_cursor; }

private:
    friend class CDragDropController;

    CDragFeatureSupportI* m_target;
    CHostWndI* m_targetWindow;
    CDragFeatureSupportI* m_source;
    CDragFeaturePtr m_data;
    EDragCursor m_cursor = EDragCursor::Arrow;
    UINT m_mode;
};

using CDragTaskPtr = std::shared_ptr<CDragTask>;

} // namespace RKUIMFC
