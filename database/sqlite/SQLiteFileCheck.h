#pragma once
// SQLite's quick check of a database file through a read-only handle of its own, for a
// worker thread while a connection of the program holds the same file.

#include "platform/win/WinTypes.h"

#include <string>

namespace RKDB {

// S_OK when the file's pages, rows and indexes are sound; S_FALSE with SQLite's first
// findings in said when not. The file is read as it is on disk, without taking or honouring
// its locks: what a writer changes meanwhile can show as damage, which the caller confirms
// through its own connection. A check that cannot run (the file is gone or no database)
// fails with SQLite's message in said.
HRESULT QuickCheckDatabaseFile(const std::wstring& path, std::wstring& said);

} // namespace RKDB
