#include "services/startup/ServicesStartup.h"

#include "services/cddb/CCDDBClientImpl.h"

#include "scan/cddb/CDDBClient.h"
#include "scan/startup/StartupSteps.h"

bool InitServiceObjects()
{
    const std::vector<SStartupStep> steps = {
        {L"CDDB client", [] { VQCDDB::SetCDDBClient(std::make_shared<VQCDDB::CCDDBClientImpl>()); }},
    };
    return RunStartupSteps(L"InitServiceObjects", steps);
}
