#include "uifw/dnd/CDragFeatureSupportBaseImpl.h"

#include "core/errors/VQError.h"

namespace RKUIMFC {

CDragFeatureSupportBaseImpl::CDragFeatureSupportBaseImpl(CDragDropControllerPtr controller)
    : m_controller(std::move(controller))
{
    VQVerifyNotNull(m_controller);
    m_controller->Register(this);
}

CDragFeatureSupportBaseImpl::~CDragFeatureSupportBaseImpl()
{
    try {
        m_controller->Unregister(this);
    } catch (...) {
        // Unregistering is best effort: the controller forgets the support either way.
    }
}

void CDragFeatureSupportBaseImpl::StartDrag(UINT mode, SPoint point)
{
    try {
        PrepareDrag(mode, point);
        CDragFeaturePtr data;
        CreateDragFeature(data, mode, point);
        m_controller->BeginDrag(data, mode, this);
    } catch (const CVQError&) {
        // Nothing to drag here: the user sees no drag start.
    }
}

void CDragFeatureSupportBaseImpl::OnKeyDown(UINT key)
{
    m_controller->OnKey(key);
}

} // namespace RKUIMFC
