#pragma once
// The base of simple commands: answers the query for CVQCommandI with itself and leaves
// Execute to the derived class. Objects are always created owned by a shared pointer.

#include "core/uicontext/CVQCommandI.h"

#include <memory>

class CVQCommandSimpleBase : public CVQCommandI, public std::enable_shared_from_this<CVQCommandSimpleBase> {
public:
    // Empties out; for IID_CVQCommandI stores this object (sharing its ownership) and
    // answers true, for any other id false.
    bool QueryInterface(const GUID& iid, std::shared_ptr<void>& out) override;
};
