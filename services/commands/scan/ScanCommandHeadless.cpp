/*
 * Fills the seams for a run without windows: onWorker goes to the progress factory alone, and
 * discMatch stays null, so the current match is kept.
 */
#include "services/commands/scan/CCatalogRepairOfferHeadlessImpl.h"
#include "services/commands/scan/CScanProgressHeadlessImpl.h"
#include "services/commands/scan/SScanCommandSeams.h"

SScanCommandSeams MakeHeadlessScanSeams(bool onWorker)
{
    SScanCommandSeams seams;
    seams.progress = std::make_shared<CScanProgressFactoryHeadlessImpl>(onWorker);
    seams.drivePreparer = std::make_shared<CScanDrivePreparerDefaultImpl>();
    seams.repairOffer = std::make_shared<CCatalogRepairOfferHeadlessImpl>();
    return seams;
}
