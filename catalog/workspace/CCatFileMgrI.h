#pragma once
// The open catalogue file: held inside one exclusive database transaction while open, it
// hands out the connection, the settings and the storage layouts, attaches the registered
// data sources and detaches them around every commit and compaction.

#include "catalog/workspace/CDSTypeRKDBI.h"
#include "catalog/workspace/CDSTypeStorageI.h"
#include "catalog/workspace/CDWSFilesLayoutI.h"
#include "core/errors/VQError.h"
#include "core/settings/CVQSettingsFileI.h"

#include <memory>
#include <string>
#include <vector>

class CCatFileMgrI {
public:
    virtual ~CCatFileMgrI() = default;

    // False when the path is empty; else copies it when asked.
    virtual bool GetPath(std::wstring* path) = 0;
    virtual void GetLayout(std::shared_ptr<CDWSFilesLayoutI>& layout) = 0;
    // Each adds the adapter once (false the second time) and attaches it at once; false,
    // and not kept, when attaching fails.
    virtual bool RegisterSSDataSource(const std::shared_ptr<CDSTypeSSI>& dataSource) = 0;
    virtual bool RegisterRKDBDataSource(const std::shared_ptr<CDSTypeRKDBI>& dataSource) = 0;
    virtual bool RegisterFSExtDataSource(const std::shared_ptr<CDSTypeFSExtI>& dataSource) = 0;
    // The settings kept in "tblSettings".
    virtual HRESULT GetSettings(std::shared_ptr<CVQSettingsFileI>& settings) = 0;
    // Whether a save can reach the file (it is still at its path, and it and its folder can
    // be written), asked before anything is written for the save: the reason in words when
    // not (CatalogErrors.h), the transaction untouched.
    virtual HRESULT BeginSave() = 0;
    // Makes everything since the last commit permanent and holds the file again at once.
    // What can be told before the commit (the file cannot be written, the disk has no room
    // for it) fails with the transaction untouched, so that a later commit keeps every
    // change. A commit that the database engine undid as a whole (its failure half-way)
    // gives the file up and says that the changes are lost.
    virtual HRESULT Commit() = 0;
    virtual void Rollback() = 0;
    // Commits, compacts the database and holds the file again.
    virtual HRESULT Compact() = 0;
    // Mends damaged pages of the file in place, for a catalogue with nothing unsaved: every
    // row that can still be read is copied into a new file beside it, with the indexes built
    // anew, whose pages then replace the file's; the file is held again and the data sources
    // attached. What the open transaction wrote is dropped. The file as it was is first
    // copied beside it (its path in kept): a failed copy leaves the file untouched. damaged:
    // what could not be kept whole (as RKDB::SalvageDatabaseFile says). A file that cannot
    // be held again is given up.
    virtual HRESULT MendFile(std::vector<std::wstring>& damaged, std::wstring& kept) = 0;
    // Writes a new file at the path (refused when anything is there) with everything the
    // file holds as its transaction sees it, unsaved changes too, for the data sources
    // detached: whole or nothing. The file and its transaction stay as they are. The system's
    // error when the new file cannot be written.
    virtual HRESULT WriteCopy(const std::wstring& path) = 0;

    // A new file is complete: the file it replaced is deleted now, not before, so that a
    // creation that fails leaves the old file in place.
    virtual void FinishCreate() = 0;
    // False once the file's transaction was lost: nothing may be written any more.
    virtual bool IsValid() const = 0;
    // Whether the database engine undid the file's transaction by itself (after a full disk
    // or an I/O error, at a commit or before): every change since the last save is gone, and
    // why (when given) gets the error that caused it.
    virtual bool IsTransactionLost(CVQError* why) const = 0;
};

using CCatFileMgrPtr = std::shared_ptr<CCatFileMgrI>;
