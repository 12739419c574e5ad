#pragma once
// The catalogue's registrations into the process-wide registry (CCatalogRegistry), as one
// list of named steps in the order start-up runs them: the module factories, the readers
// of the engine versions, the data converters of older module data. The engine's start-up
// (InitCoreObjects) runs these steps among its own; RegisterCatalogObjects runs them alone
// for a process that needs the catalogue without the scan.

#include <vector>

struct SCatalogStartupStep {
    const wchar_t* name;
    void (*run)();
};

// The steps, in order. Running a step again changes nothing: a registration already made
// is kept.
const std::vector<SCatalogStartupStep>& CatalogStartupSteps();

// Runs every step of CatalogStartupSteps. Calling it again changes nothing.
void RegisterCatalogObjects();
