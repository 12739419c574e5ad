#pragma once
// The adapter by which the file manager attaches a database data source to the open file.
// The listener is set by the data source, which must clear it (SetListener(nullptr))
// before it is destroyed, since the file manager may keep the adapter longer.

#include "catalog/workspace/CListenRKDBDSEventsI.h"

class CDSTypeRKDBI {
public:
    virtual ~CDSTypeRKDBI() = default;
    // Keeps the connection, then tells the listener.
    virtual void Attach(const std::shared_ptr<RKDB::CConnectionI>& connection) = 0;
    // Tells the listener, then releases the connection.
    virtual void Detach() = 0;
    virtual void SetListener(CListenRKDBDSEventsI* listener) = 0;
};
