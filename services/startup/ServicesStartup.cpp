#include "services/startup/ServicesStartup.h"

#include "scan/sandbox/ExtractorRequests.h"
#include "scan/startup/CoreObjectsStartup.h"
#include "services/settings/CVQAppSettings.h"

#include <memory>

bool InitServiceObjects(const CRKGetPasswordPtr& passwordPrompt)
{
    // The services register no objects of their own yet: when one does, its steps run here
    // (RunStartupSteps) after the core objects.
    return InitCoreObjects(passwordPrompt);
}

void InstallExtractorPool(const CVQAppSettings& settings)
{
    using namespace VQScan::Extractor;
    SetExtractorPool(std::make_shared<CExtractorPool>(ProgramPoolOptions(settings.m_nExtractorSeconds)));
}
