#pragma once

#include "catalog/workspace/CDSTypeRKDBI.h"

class CDSTypeRKDBImpl : public CDSTypeRKDBI {
public:
    void Attach(const std::shared_ptr<RKDB::CConnectionI>& connection) override;
    void Detach() override;
    /* Only stores the pointer: a listener set after Attach is not told of the connection already
       held. */
    void SetListener(CListenRKDBDSEventsI* listener) override { m_listener = listener; }

private:
    std::shared_ptr<RKDB::CConnectionI> m_connection;
    /* Not owned. */
    CListenRKDBDSEventsI* m_listener = nullptr;
};
