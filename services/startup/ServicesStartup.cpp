#include "services/startup/ServicesStartup.h"

#include "services/commands/media/ReadMediaFiles.h"

#include "scan/startup/CoreObjectsStartup.h"
#include "scan/startup/StartupSteps.h"

bool InitServiceObjects(const CRKGetPasswordPtr& passwordPrompt)
{
    if (!InitCoreObjects(passwordPrompt))
        return false;
    const std::vector<SStartupStep> steps = {
        // The verification of a medium that the media-reading module runs.
        {L"media-reading walk", &InstallMediaFilesWalk},
    };
    return RunStartupSteps(L"InitServiceObjects", steps);
}
