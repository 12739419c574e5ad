#pragma once
// A connection to one database file.

#include "database/interfaces/CCatalogI.h"
#include "database/interfaces/CCommandI.h"
#include "database/interfaces/CRecordI.h"
#include "database/interfaces/CRecordSetI.h"
#include "database/interfaces/SQLiteCodes.h"

#include <memory>
#include <string>

namespace RKDB {

class CRecFinder;

// BeginTransaction modes.
constexpr int kTransDeferred = 0;
constexpr int kTransExclusive = 1;

class CConnectionI {
public:
    virtual ~CConnectionI() = default;
    // Opens an existing database; a missing file fails and is not created.
    // RKDB_E_ALREADY_OPEN when this connection already has a database open.
    virtual HRESULT Open(const std::wstring& path) = 0;
    // As Open, but makes the file when it does not exist (a new catalogue).
    virtual HRESULT Create(const std::wstring& path) = 0;
    virtual void Close() = 0;
    // VACUUM; refused inside a transaction.
    virtual HRESULT Compact() = 0;
    virtual std::shared_ptr<CCommandI> CreateCommand() = 0;
    virtual std::shared_ptr<CCatalogI> GetCatalog() = 0;
    virtual HRESULT OpenTable(const std::wstring& table, std::shared_ptr<CRecordSetI>& recordSet) = 0;
    virtual HRESULT CreateRecordAdd(const std::wstring& table, std::shared_ptr<CRecordAddI>& record) = 0;
    // An empty key column means the rowid.
    virtual HRESULT CreateRecFinder(const std::wstring& table, const std::wstring& keyColumn,
                                    std::shared_ptr<CRecFinder>& finder) = 0;
    // In autocommit mode: "BEGIN DEFERRED" (0) or "BEGIN EXCLUSIVE" (1), the name unused;
    // inside a transaction: a savepoint of that name.
    virtual HRESULT BeginTransaction(int mode, const std::wstring& savepoint) = 0;
    // Empty name: the outer transaction; else RELEASE / ROLLBACK TO of that savepoint.
    virtual HRESULT Commit(const std::wstring& savepoint) = 0;
    virtual HRESULT Rollback(const std::wstring& savepoint) = 0;
    // The longest statement text the engine accepts, in bytes; 0 while closed.
    virtual int GetMaxSQLLength() = 0;
};

using CConnectionPtr = std::shared_ptr<CConnectionI>;

} // namespace RKDB
