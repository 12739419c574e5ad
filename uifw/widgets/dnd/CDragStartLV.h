#pragma once
// The drag starter of a list (list, report or thumbnails display): drags begin on its rows
// through its support.

#include "uifw/widgets/dnd/CDragStartBase.h"

namespace RKUIMFC {

class CDragStartLV : public CDragStartBase {
public:
    void HookWindow(QAbstractItemView* list, std::shared_ptr<CDragFeatureSupportI> support);
};

} // namespace RKUIMFC
