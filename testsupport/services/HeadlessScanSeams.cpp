/*
 * Fills in the seams for a scan without windows; onWorker goes straight to the progress, and the
 * other seams stay at their defaults.
 */
#include "testsupport/services/HeadlessScanSeams.h"

#include "services/commands/scan/CCatalogRepairOfferHeadlessImpl.h"

SScanCommandSeams MakeHeadlessScanSeams(bool onWorker)
{
    SScanCommandSeams seams;
    seams.progress = std::make_shared<CScanProgressHeadlessImpl>(onWorker);
    seams.drivePreparer = std::make_shared<CScanDrivePreparerDefaultImpl>();
    seams.repairOffer = std::make_shared<CCatalogRepairOfferHeadlessImpl>();
    return seams;
}
