#include "services/startup/ServicesStartup.h"

#include "scan/startup/CoreObjectsStartup.h"

bool InitServiceObjects(const CRKGetPasswordPtr& passwordPrompt)
{
    // The services register no objects of their own yet: when one does, its steps run here
    // (RunStartupSteps) after the core objects.
    return InitCoreObjects(passwordPrompt);
}
