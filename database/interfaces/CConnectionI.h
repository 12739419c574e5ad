#pragma once
// A connection to one database file.

#include "core/errors/VQError.h"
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

    // Whether the outer transaction holds changes: set by a statement that changed rows or
    // the schema, taken back by a rollback to a savepoint begun before it, cleared when the
    // transaction ends. False outside a transaction.
    virtual bool HasChanges() = 0;
    // What the transaction holds so far counts as no change (HasChanges false): for what a
    // caller adds that is made again the same whenever it is missing (the tables a module
    // needs), while the transaction holds nothing else.
    virtual void ForgetChanges() = 0;
    // Whether the engine ended the outer transaction by itself. After a full disk or an I/O
    // error SQLite may roll all of it back: then every change since it began is gone, why
    // (when given) gets the error that ended it, and until a transaction is begun again
    // (BeginTransaction without a savepoint name) every statement that would write is
    // refused with that error, so that nothing reaches the file outside a transaction, and
    // so is a savepoint.
    virtual bool IsTransactionLost(CVQError* why) = 0;
    // Whether a commit can reach the file: it is still the file at its path (not deleted,
    // moved or replaced since it was opened), and it and its folder (where the engine keeps
    // its journal) can be written. The system's error when not (in CVQErrorGlobal).
    virtual HRESULT CheckFileWritable() = 0;
    // Makes room in the file for everything the open transaction holds, so that the commit
    // writes only where the file has room already: a commit that runs out of space is
    // rolled back by the engine as a whole, while a failure here (the disk is full) leaves
    // the transaction as it is, with the system's error in CVQErrorGlobal. S_OK outside a
    // transaction.
    virtual HRESULT ReserveCommitSpace() = 0;
};

using CConnectionPtr = std::shared_ptr<CConnectionI>;

} // namespace RKDB
