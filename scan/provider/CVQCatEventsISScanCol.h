#pragma once
// The modules of a catalogue that are told of every newly scanned or added item (those that
// answer CVQCatEventsISScanI), in module order.

#include "catalog/module/CVQCatEventsISScanI.h"

#include <memory>
#include <vector>

class CVQCatalog;

class CVQCatEventsISScanCol {
public:
    explicit CVQCatEventsISScanCol(const CVQCatalog& catalog);

    // OnISScanned of every collected module, in order; the first failure is answered,
    // after every module has been told.
    HRESULT NotifyISScanned(const CVQISPtr& item, VQScan::CScanStat* stat, CVQCmdCallbackI* callback);
    // For items made outside a scan (web links, virtual folders, ...): a fresh statistics
    // record and a callback that answers nothing.
    HRESULT FireOnISScanned(const CVQISPtr& item);

    std::size_t GetCount() const { return m_modules.size(); }

private:
    std::vector<CVQCatEventsISScanPtr> m_modules;
};
