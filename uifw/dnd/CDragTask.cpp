/*
 * Makes the source the first target and asks it for its window, so source must not be null.
 */
#include "uifw/dnd/CDragTask.h"

namespace RKUIMFC {

CDragTask::CDragTask(CDragFeaturePtr data, UINT mode, CDragFeatureSupportI* source)
    : m_target(source), m_targetWindow(source->GetWindow()), m_source(source), m_data(std::move(data)), m_mode(mode)
{
}

} // namespace RKUIMFC
