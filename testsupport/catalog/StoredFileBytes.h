#pragma once
// Damage to the files a catalogue keeps in its storage table (the search indexes' files, their
// checksums), written straight into the catalogue file.

#include <sqlite3.h>
#include <functional>
#include <string>

namespace qbtest {

// Changes the bytes of every stored file whose name ends with suffix (a LIKE pattern may
// stand in it); with under, only the files inside the storage of that name. Fails the test
// when no such file has bytes.
void ChangeStoredFileBytes(sqlite3* db, const std::string& suffix, const std::string& under,
                           const std::function<void(std::string& bytes)>& change);

// Turns over three bytes in the middle of every stored file whose name ends with suffix (a
// LIKE pattern may stand in it); with under, only the files inside the storage of that name.
// Fails the test when no such file has bytes.
void TurnOverStoredFileBytes(sqlite3* db, const std::string& suffix, const std::string& under = {});

} // namespace qbtest
