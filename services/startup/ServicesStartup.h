#pragma once
// The start-up of the engine with the services: the engine's core objects first
// (InitCoreObjects), then the objects the services register. Once, on the GUI thread,
// before any catalogue is opened.

#include "database/archives/CRKGetPasswordI.h"

// True when every step ran; false as InitCoreObjects answers it (the error logged and left
// in the last-error object, later steps not run).
bool InitServiceObjects(const CRKGetPasswordPtr& passwordPrompt);

class CVQAppSettings;

// Puts the scan's extractor pool in place as the settings ask: the installed extractor, one
// per processor, with "ExtractorSeconds" as the wall time of one file's decoding. Once at
// start-up, after the settings were loaded and before any scan.
void InstallExtractorPool(const CVQAppSettings& settings);
