#pragma once
// The factory of the search-results lists (view kind 3): a new list on every call, its
// window a child of the container's with no control id.

#include "views/list/lists/CAppViewFactoryListT.h"
#include "views/list/lists/CAppViewISSearchResLImpl.h"

namespace QBUI {

class CAppViewFactoryISSearchResLImpl : public CAppViewFactoryListT<CAppViewISSearchResLImpl, 0> {
public:
    using CAppViewFactoryListT::CAppViewFactoryListT;
};

} // namespace QBUI
