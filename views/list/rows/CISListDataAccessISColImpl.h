#pragma once

#include "views/list/rows/CISListDataAccessBaseImpl.h"

namespace QBUI {

// The rows of a given set of keys (bookmark folders, search results): SetItems.
class CISListDataAccessISColImpl : public CISListDataAccessBaseImpl {
public:
    using CISListDataAccessBaseImpl::CISListDataAccessBaseImpl;
};

} // namespace QBUI
