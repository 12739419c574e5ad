#pragma once
// What the scan and update commands reach of the user interface. The shell fills every
// member; MakeHeadlessScanSeams gives the forms that need no windows.

#include "services/commands/scan/CAudioCDMatchChooserI.h"
#include "services/commands/scan/CCatalogRepairOfferI.h"
#include "services/commands/scan/CScanDrivePreparerI.h"
#include "services/commands/scan/CVQDlgScanProgressI.h"

struct SScanCommandSeams {
    CScanProgressFactoryPtr progress;
    CScanDrivePreparerPtr drivePreparer;
    CAudioCDMatchChooserPtr discMatch; // null: the current choice stays
    CCatalogRepairOfferPtr repairOffer;
};

// The headless progress (the scanner on the calling thread, or on a worker the call waits
// for), the default drive preparation, no disc-match choice and the logging repair offer.
SScanCommandSeams MakeHeadlessScanSeams(bool onWorker);
