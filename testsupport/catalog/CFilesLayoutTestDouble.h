#pragma once
// A file layout over one open database connection and no storages, for the data converters.

#include "catalog/workspace/CDWSFilesLayoutI.h"

class CFilesLayoutTestDouble : public CDWSFilesLayoutI {
public:
    explicit CFilesLayoutTestDouble(std::shared_ptr<RKDB::CConnectionI> connection)
        : m_connection(std::move(connection))
    {
    }
    std::shared_ptr<RKDB::CConnectionI> GetConnection() override { return m_connection; }
    std::shared_ptr<CSSLayoutI> GetSSLayout() override { return nullptr; }
    std::shared_ptr<CSSLayoutI> GetFSExtLayout() override { return nullptr; }

private:
    std::shared_ptr<RKDB::CConnectionI> m_connection;
};
