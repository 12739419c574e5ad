#pragma once
// The factory of the bookmark-folder lists (view kind 10): a new list on every call, its
// window a child of the container's with no control id.

#include "views/list/lists/CAppViewFactoryListT.h"
#include "views/list/lists/CAppViewISBkmFolderImpl.h"

namespace QBUI {

class CAppViewFactoryISBkmFolderImpl : public CAppViewFactoryListT<CAppViewISBkmFolderImpl, 0> {
public:
    using CAppViewFactoryListT::CAppViewFactoryListT;
};

} // namespace QBUI
