#include "services/startup/ServicesStartup.h"

#include "services/cddb/CCDDBClientImpl.h"
#include "services/commands/media/ReadMediaFiles.h"

#include "scan/cddb/CDDBClient.h"
#include "scan/startup/CoreObjectsStartup.h"
#include "scan/startup/StartupSteps.h"

bool InitServiceObjects(const CRKGetPasswordPtr& passwordPrompt)
{
    if (!InitCoreObjects(passwordPrompt))
        return false;
    const std::vector<SStartupStep> steps = {
        // The verification of a medium that the media-reading module runs.
        {L"media-reading walk", &InstallMediaFilesWalk},
        // The CDDB client the audio-CD scan asks for disc titles.
        {L"CDDB client", [] { VQCDDB::SetCDDBClient(std::make_shared<VQCDDB::CCDDBClientImpl>()); }},
    };
    return RunStartupSteps(L"InitServiceObjects", steps);
}
