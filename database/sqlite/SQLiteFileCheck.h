#pragma once
// SQLite's quick or integrity check of a database file through a read-only handle of its own, for a
// worker thread while a connection of the program holds the same file; the salvage of what a
// damaged file still holds into a new one, and the copy of such a file over a database.

#include "database/interfaces/CConnectionI.h"
#include "platform/win/WinTypes.h"

#include <atomic>
#include <memory>
#include <string>
#include <vector>

namespace RKDB {

// S_OK when the file's pages, rows and indexes are sound; S_FALSE with SQLite's first
// findings in said when not. The file is read as it is on disk, without taking or honouring
// its locks: what a writer changes meanwhile can show as damage, which the caller confirms
// through its own connection. A check that cannot run (the file is gone or no database)
// fails with SQLite's message in said. stop (when given): the check stops soon after it is
// set, and fails (SQLITE_INTERRUPT).
HRESULT QuickCheckDatabaseFile(const std::wstring& path, std::wstring& said, const std::atomic<bool>* stop = nullptr);
// The same with SQLite's integrity check, which also compares every index with its table: a
// table whose schema entry names another table's root page reads that table's rows, every
// page still used once, and only its indexes show it.
HRESULT IntegrityCheckDatabaseFile(const std::wstring& path, std::wstring& said,
                                   const std::atomic<bool>* stop = nullptr);

// A read-only connection to the file at the path as it is on disk, read as the quick check
// reads it (no locks taken or honoured), for a worker's checks of the file's rows while the
// program's own connection holds it. Fails as an open does when the file is gone or no
// database. stop (when given, and outliving the connection): every statement on the
// connection stops soon after it is set, and fails.
HRESULT OpenDatabaseFileAsOnDisk(const std::wstring& path, std::shared_ptr<CConnectionI>& connection,
                                 const std::atomic<bool>* stop = nullptr);

// Writes a new database file at to (refused when something is there) with the schema of the
// file at from and every row of its tables that can still be read, each under its rowid; the
// indexes are built anew from those rows, so damage confined to indexes is gone. Rows behind
// a damaged page of a table are reached again by seeking past it. The file at from is only
// read. damaged: the tables that could not be read whole (their readable rows are kept) and
// the indexes that the rows kept do not allow. Tables that read other tables' pages
// (FindTablesReadingOtherTables) are first given their own root pages back, in a copy of the
// file beside to (to + ".roots", gone at the end), each told by the rows its indexes list;
// where that cannot be told (a table without indexes would have to be moved), the salvage
// fails with SQLite's "corrupt" code and says which tables in CVQErrorGlobal. Fails when the
// schema itself cannot be read or the new file cannot be written (nothing is left at to then).
HRESULT SalvageDatabaseFile(const std::wstring& from, const std::wstring& to, std::vector<std::wstring>& damaged);
// The same of the database the connection has open, as the connection sees it (inside its
// transaction too: what it wrote there is kept). Tables that read other tables' pages are
// set right in a copy of the file as it is on disk: what the transaction wrote is not kept
// then (the caller salvages a file whose transaction holds no changes).
HRESULT SalvageDatabase(CConnectionI& from, const std::wstring& to, std::vector<std::wstring>& damaged);
// The tables of the database the connection has open whose indexes list the rows that another
// table reads: each reads that other table's pages, and its own rows are read under the other
// table's name (their schema entries' root pages were swapped). A salvage would keep each
// table's rows under the wrong name, and building the indexes again would hide it. Tables
// whose rows match their indexes, or whose indexes list rows no table reads (damaged
// indexes, lost pages), are not named. Fails only when the schema cannot be read.
HRESULT FindTablesReadingOtherTables(CConnectionI& connection, std::vector<std::wstring>& tables);
// Writes a new database file at to (refused when anything is there) with the schema and every
// row of the database the connection has open, as the connection sees it: inside its
// transaction, what that wrote is copied too. Whole or nothing: a failure leaves nothing at
// to, and says why (the system's error where the new file could not be made or written).
HRESULT CopyDatabase(CConnectionI& from, const std::wstring& to);
// Replaces every page of the database the connection has open with the database file at from
// (SQLite's backup, one transaction of its own: whole or not at all). The connection must be
// outside a transaction (E_UNEXPECTED).
HRESULT CopyDatabaseFileOver(CConnectionI& to, const std::wstring& from);

} // namespace RKDB
