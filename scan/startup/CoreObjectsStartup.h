#pragma once
// The start-up registration of everything pluggable in the engine, once, on the GUI
// thread, before any catalogue is opened: maps and pools first, then the objects that
// announce themselves into them. The pools and registries are only read afterwards.

#include "database/archives/CRKGetPasswordI.h"

// True when everything was registered. False when a step raised a CVQError or missed a
// resource: the error is logged and left in the last-error object (naming the missing
// text where it is known), and the later steps are not run.
bool InitCoreObjects(const CRKGetPasswordPtr& passwordPrompt);
