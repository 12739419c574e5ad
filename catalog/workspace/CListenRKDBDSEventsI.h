#pragma once
// What a data source that keeps its data in tables of the catalogue database hears from
// its adapter: the connection when the file is attached, and the detach before a commit,
// a compaction or the close.

#include "database/interfaces/CConnectionI.h"

class CListenRKDBDSEventsI {
public:
    virtual ~CListenRKDBDSEventsI() = default;
    virtual void OnAttach(const std::shared_ptr<RKDB::CConnectionI>& connection) = 0;
    virtual void OnDetach() = 0;
};
