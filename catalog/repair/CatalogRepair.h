#pragma once
// The catalogue-wide check and quick repair: every loaded module that can repair itself is
// asked, in load order.

#include "catalog/module/CVQCatModuleRepairI.h"

#include <string>
#include <vector>

class CVQCatalog;

// The modules that answer the repair interface, in load order; itemsFirst moves the items
// module to the front (its tree is mended before indexes over it are rebuilt).
std::vector<CVQCatModuleRepairPtr> CollectRepairModules(const CVQCatalog& catalog, bool itemsFirst);

// Checks the file's pages with SQLite's quick check (damage is a problem without a module
// GUID, its text saying what SQLite found; skipped while the catalogue's file check runs on
// a worker, whose answer the first save takes), then asks every repairing module for its
// problems (but those whose check runs on that worker too): S_OK with none; a failure stops the walk and is returned; otherwise the last
// module's answer (S_FALSE when it had nothing). A check that found anything or failed
// holds the catalogue's saves until a repair succeeded.
HRESULT CheckCatalogForRepair(const CVQCatalog& catalog, std::vector<SRepairProblem>& problems);
// Mends damage of the file's indexes, then asks every repairing module to mend what the
// check found. S_FALSE with no module and a sound file, E_FAIL when the file stays damaged
// (no module is asked then: the full repair mends the file first) or any module declined or
// failed (each is logged by name), else S_OK; success releases the saves the check held.
HRESULT RepairCatalogProblems(CVQCatalog& catalog, LONG argument);
// What the repairs since the last call changed that the user is to be told of (the item
// tree's: items put back, kept among the recovered items), one sentence a line; empty when
// nothing.
std::wstring TakeRepairReport(const CVQCatalog& catalog);
