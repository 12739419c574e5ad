#pragma once
// The application storage module: named storages inside the catalogue file for the rest of
// the program (the scan profiles live in "scanprofiles"). Whatever is changed through what
// it hands out marks the catalogue modified, so that the next save keeps it.

#include "catalog/module/CVQCatModuleI.h"
#include "core/storage/CVQStorageI.h"

class CVQCatModuleAppStgI : public CVQCatModuleI {
public:
    // E_UNEXPECTED unless attached to a live catalogue; the storage is opened, or made when
    // missing.
    virtual HRESULT OpenStorage(const std::wstring& name, std::shared_ptr<CVQStorageI>& storage) = 0;
};
