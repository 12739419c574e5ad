#pragma once
// The open catalogue file: held inside one exclusive database transaction while open, it
// hands out the connection, the settings and the storage layouts, attaches the registered
// data sources and detaches them around every commit and compaction.

#include "catalog/workspace/CDSTypeRKDBI.h"
#include "catalog/workspace/CDSTypeStorageI.h"
#include "catalog/workspace/CDWSFilesLayoutI.h"
#include "core/settings/CVQSettingsFileI.h"

#include <memory>
#include <string>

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
    virtual void BeginSave() = 0;
    // Makes everything since the last commit permanent and holds the file again at once.
    virtual HRESULT Commit() = 0;
    virtual void Rollback() = 0;
    // Commits, compacts the database and holds the file again.
    virtual HRESULT Compact() = 0;

    // A new file is complete: the file it replaced is deleted now, not before, so that a
    // creation that fails leaves the old file in place.
    virtual void FinishCreate() = 0;
    // False once the file's transaction was lost: nothing may be written any more.
    virtual bool IsValid() const = 0;
};

using CCatFileMgrPtr = std::shared_ptr<CCatFileMgrI>;
