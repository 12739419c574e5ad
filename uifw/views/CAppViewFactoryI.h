#pragma once
// Creates the views of one view kind.

#include "uifw/views/CAppViewI.h"

#include <memory>

namespace RKUIMFC {

class CAppViewFactoryI {
public:
    virtual ~CAppViewFactoryI() = default;
    // Creates the view and its window as a child of parent with the given id and fills both;
    // throws when it cannot.
    virtual void CreateView(CHostWndI* parent, int viewId, CAppViewPtr& view, std::shared_ptr<CHostWndI>& window) = 0;
};

using CAppViewFactoryPtr = std::shared_ptr<CAppViewFactoryI>;

} // namespace RKUIMFC
