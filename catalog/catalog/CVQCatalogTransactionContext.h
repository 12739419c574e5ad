#pragma once
// A named savepoint of a long operation within the catalogue file's transaction. Destroyed
// without Commit or Rollback, it rolls back.

#include "database/interfaces/CConnectionI.h"

#include <memory>
#include <string>

class CVQCatalog;

class CVQCatalogTransactionContext {
public:
    CVQCatalogTransactionContext(std::shared_ptr<CVQCatalog> catalog, std::shared_ptr<RKDB::CConnectionI> connection,
                                 std::wstring name);
    ~CVQCatalogTransactionContext();
    CVQCatalogTransactionContext(const CVQCatalogTransactionContext&) = delete;
    CVQCatalogTransactionContext& operator=(const CVQCatalogTransactionContext&) = delete;

    // Each: E_UNEXPECTED once the context has ended; else flushes the modules and ends the
    // savepoint, answering the connection's result.
    HRESULT Commit();
    HRESULT Rollback();

    const std::wstring& GetName() const { return m_name; }

private:
    friend class CVQCatalog;
    HRESULT End(bool commit);

    std::wstring m_name;
    std::shared_ptr<CVQCatalog> m_catalog;
    std::shared_ptr<RKDB::CConnectionI> m_connection;
    bool m_ended = true; // until the savepoint has begun
};
