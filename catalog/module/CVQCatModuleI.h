#pragma once
// A catalogue module: everything that keeps data in a catalogue file (items, categories,
// notes, indexes, the application storage, ...) is one, loaded into the catalogue by GUID.

#include "catalog/module/CVQCatModuleInfoI.h"
#include "core/errors/VQError.h"

#include <functional>
#include <memory>
#include <string>

class CVQCatalog;

// Appends one text of a module's statistics.
using CatStatWriter = std::function<void(const std::wstring&)>;

class CVQCatModuleI : public CVQQIntI {
public:
    ~CVQCatModuleI() override = default;
    virtual void GetModuleInfo(std::shared_ptr<CVQCatModuleInfoI>& info) = 0;
    virtual HRESULT Attach(const std::weak_ptr<CVQCatalog>& catalog) = 0;
    virtual HRESULT Detach() = 0;
    virtual HRESULT Compact() = 0;
    // Writes what the module holds in memory into the file; throws CVQError.
    virtual void Flush() = 0;
    // Whether the module holds a change that is not in the file's transaction yet: Flush
    // writes it there, where the catalogue counts it as unsaved itself (and a rollback of the
    // operation that made it takes it back).
    virtual bool IsModified() = 0;
    virtual void ClearModified() = 0;
    // The savepoints of the catalogue's operations (CVQCatalog::BeginTransaction), told to
    // every module after the catalogue flushed it: one begun, then the innermost one still
    // open ended, kept or taken back (the file then holds again what it held when that one
    // began). A module that keeps beside the file's rows what depends on them (rows it
    // deletes at the save, rows it read) makes it agree with the rows again; one that keeps
    // nothing of the kind ignores them.
    virtual void OnSavepointBegun() {}
    virtual void OnSavepointEnded(bool kept) { (void)kept; }
    virtual void DumpStatistics(const CatStatWriter& writer) = 0;
};

using CVQCatModulePtr = std::shared_ptr<CVQCatModuleI>;
