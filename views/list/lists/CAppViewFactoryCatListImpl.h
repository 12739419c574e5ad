#pragma once
// The factory of the catalogue folder lists (view kind 1): a new list on every call, its
// window a child of the container's with control id kCatListControlId.

#include "app/shell/views/VQAppViewFactories.h"
#include "views/list/lists/CAppViewCatListImpl.h"
#include "views/list/lists/CAppViewFactoryListT.h"

namespace QBUI {

class CAppViewFactoryCatListImpl : public CAppViewFactoryListT<CAppViewCatListImpl, kCatListControlId> {
public:
    using CAppViewFactoryListT::CAppViewFactoryListT;
};

} // namespace QBUI
