#include "testsupport/services/HeadlessScanSeams.h"

#include "services/commands/scan/CCatalogRepairOfferHeadlessImpl.h"

SScanCommandSeams MakeHeadlessScanSeams(bool onWorker)
{
    SScanCommandSeams seams;
    seams.progress = std::make_shared<CScanProgressFactoryHeadlessImpl>(onWorker);
    seams.drivePreparer = std::make_shared<CScanDrivePreparerDefaultImpl>();
    seams.repairOffer = std::make_shared<CCatalogRepairOfferHeadlessImpl>();
    return seams;
}

std::unique_ptr<CVQDlgScanProgressI> CScanProgressFactoryHeadlessImpl::Create(const SScanProgressRequest& request,
                                                                             const CVQScanLogRTUIPtr& sink)
{
    return std::make_unique<CScanProgressHeadlessImpl>(request, sink, m_onWorker);
}
