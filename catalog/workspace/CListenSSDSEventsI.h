#pragma once
// What a data source that keeps its data in a storage hears from its adapter.

#include "core/storage/CVQStorageI.h"

class CListenSSDSEventsI {
public:
    virtual ~CListenSSDSEventsI() = default;
    virtual void OnAttach(const std::shared_ptr<CVQStorageI>& storage) = 0;
    virtual void OnDetach() = 0;
};
