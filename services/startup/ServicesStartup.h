#pragma once
// The start-up of the engine with the services: the engine's core objects first
// (InitCoreObjects), then the objects the services register. Once, on the GUI thread,
// before any catalogue is opened.

#include "database/archives/CRKGetPasswordI.h"

// True when every step ran; false as InitCoreObjects answers it (the error logged and left
// in the last-error object, later steps not run).
bool InitServiceObjects(const CRKGetPasswordPtr& passwordPrompt);
