#pragma once
// The record handed unchanged to every step of one scan or update: tasks, drivers and scan
// services.

#include "catalog/module/CVQCatModuleClearDataI.h"

#include "model/events/CVQCmdCallbackI.h"

#include <cstdint>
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
    // Updates only: an item whose element is gone but that carries the user's notes or
    // categories (itself or an item below it) is kept without asking when the update keeps
    // that kind of data; otherwise the user is asked once, at the end of the update,
    // whether to remove such items. The ids of the items kept so go to keptVanished.
    bool keepNotes = false;
    bool keepCategories = false;
    std::vector<std::uint64_t>* keptVanished = nullptr;
    // Updates only: for each id of the deleted-ids list, in its order, the id of the item it
    // was removed from.
    std::vector<std::uint64_t>* removedFrom = nullptr;
    CRKLog* log = nullptr;                      // the scan log; may be null when logging is off
    // Nothing is written to the scan log unless logging is set (and there is a log).
    bool logging = false;

    // The scan log when the scan logs, else null.
    CRKLog* LogIfOn() const { return logging ? log : nullptr; }
};

} // namespace VQScan
