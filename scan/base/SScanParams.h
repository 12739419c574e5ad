#pragma once
// The record handed unchanged to every step of one scan or update: tasks, drivers and scan
// services.

#include "catalog/module/CVQCatModuleClearDataI.h"

#include "model/events/CVQCmdCallbackI.h"

#include <memory>
#include <vector>

class CRKLog;
class CVQCatalog;
class CVQUICntxI;

namespace VQScan {

class CActiveProfile;
class CScanStat;

struct SScanParams {
    std::shared_ptr<CVQUICntxI> uiContext;      // its breaker is polled for a cancel request
    std::shared_ptr<CScanStat> status;
    std::shared_ptr<CVQCmdCallbackI> callback;  // scan questions go here
    std::shared_ptr<CVQCatalog> catalog;
    std::shared_ptr<CActiveProfile> profile;    // the space and the enabled core objects
    std::vector<std::shared_ptr<CVQCatModuleClearDataI>> clearDataModules; // updates only
    CRKLog* log = nullptr;                      // the scan log; may be null when logging is off
    // Nothing is written to the scan log unless logging is set (and there is a log).
    bool logging = false;

    // The scan log when the scan logs, else null.
    CRKLog* LogIfOn() const { return logging ? log : nullptr; }
};

} // namespace VQScan
