#pragma once
// What the scan and update commands reach of the user interface. The shell fills every
// member (tests: the headless forms of testsupport/services/HeadlessScanSeams.h).

#include "services/commands/scan/CAudioCDMatchChooserI.h"
#include "services/commands/scan/CCatalogRepairOfferI.h"
#include "services/commands/scan/CScanDrivePreparerI.h"
#include "services/commands/scan/CScanProgressDisplayI.h"

struct SScanCommandSeams {
    CScanProgressDisplayPtr progress;
    CScanDrivePreparerPtr drivePreparer;
    CAudioCDMatchChooserPtr discMatch; // null: the current choice stays
    CCatalogRepairOfferPtr repairOffer;
};
