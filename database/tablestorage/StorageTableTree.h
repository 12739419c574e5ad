#pragma once
// The tree of a storage table as its rows make it: rows that no chain of parents joins to the
// table's root (a parent that is gone, or rows that are each other's ancestors) are invisible
// to every storage, and what they hold is lost to its readers without a word. Found here, and
// put back in a place of the caller's choosing.

#include "database/interfaces/CConnectionI.h"

#include <cstddef>
#include <string>
#include <vector>

namespace RKDB {

struct SStorageRowPlace {
    LONGLONG row = 0;
    std::wstring name;
    bool storage = false; // a sub-storage (else a file)
};

struct SUnreachableStorageRows {
    // The top of each chain that reaches no root, and one row of each loop: put back, each
    // brings what hangs below it.
    std::vector<SStorageRowPlace> tops;
    // Every row that reaches no root.
    std::size_t count = 0;
};

// Reads every row of the table. Fails with the database's error.
HRESULT FindUnreachableStorageRows(CConnectionI& connection, const std::wstring& table, SUnreachableStorageRows& found);
// Puts the row below parent (a sub-storage's row; 0: the root) under the name given.
HRESULT PlaceStorageRow(CConnectionI& connection, const std::wstring& table, LONGLONG row, LONGLONG parent,
                        const std::wstring& name);

} // namespace RKDB
