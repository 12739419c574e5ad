#pragma once
// The adapter by which the file manager attaches a data source that keeps its data in a
// storage: inside the catalogue file (CDSTypeSSI) or in a folder outside it
// (CDSTypeFSExtI). The listener rule of CDSTypeRKDBI applies.

#include "catalog/workspace/CListenSSDSEventsI.h"

class CDSTypeStorageI {
public:
    virtual ~CDSTypeStorageI() = default;
    virtual GUID GetGUID() const = 0;
    // Keeps the storage, then tells the listener.
    virtual void Attach(const std::shared_ptr<CVQStorageI>& storage) = 0;
    // Tells the listener, then releases the storage.
    virtual void Detach() = 0;
    virtual void SetListener(CListenSSDSEventsI* listener) = 0;
};

class CDSTypeSSI : public CDSTypeStorageI {};
class CDSTypeFSExtI : public CDSTypeStorageI {};
