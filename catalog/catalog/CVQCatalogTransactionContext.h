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

    // For a long write inside this savepoint (an import of a million items): the file's page
    // cache may hold up to kib KiB until the savepoint ends, when the size it had comes back.
    // With SQLite's default cache (about 2 MiB) such a write spills changed pages into the
    // file again and again inside the transaction, each spill after a sync of the journal.
    // A cache that is as large already is left as it is; the memory is taken only as pages
    // are used. E_UNEXPECTED once the savepoint has ended.
    HRESULT WidenPageCache(int kib);

private:
    friend class CVQCatalog;
    HRESULT End(bool commit);
    // Gives the page cache back the size it had before WidenPageCache.
    void RestorePageCache();
    // The connection's page cache limit in KiB, and SQLite's own setting of it in raw.
    static int PageCacheKiB(RKDB::CConnectionI& connection, LONGLONG* raw = nullptr);

    std::wstring m_name;
    std::shared_ptr<CVQCatalog> m_catalog;
    std::shared_ptr<RKDB::CConnectionI> m_connection;
    bool m_ended = true; // until the savepoint has begun
    // SQLite's own setting (pages, or KiB when negative) to restore; 0: nothing to restore.
    LONGLONG m_restoreCacheSize = 0;
};
