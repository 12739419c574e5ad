#pragma once
// The application core's own events, fired synchronously through CVQEvent on the GUI thread:
// a catalogue opened or about to close, the end of a burst of item-view selection changes,
// and a new current item collection. The item shown in an item view changed is the item
// model's VQAppCore::CEvtISViewISChanged2 (its value and change kind are the two values of
// the change record it becomes).

#include "model/events/CVQEvent.h"
#include "model/item/CEvtISViewISChanged2.h"

#include <memory>

class CVQCatalog;

namespace VQAppCore {

// A catalogue was created or opened.
struct CEvtCatOpenCatalog {
    std::shared_ptr<CVQCatalog> catalog;
};

// A catalogue is about to be closed; it is still open while the handlers run.
struct CEvtCatCloseCatalog {
    std::shared_ptr<CVQCatalog> catalog;
};

// A burst of selection changes in the item views has ended.
struct CEvtISViewSelChanged {};

// The navigation context replaced the current item collection.
struct CEvtISViewCurrentISColChanged {};

} // namespace VQAppCore
