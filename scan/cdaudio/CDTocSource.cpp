/*
 * Keeps one process-wide table-of-contents source, which readers fetch and a caller may swap.
 */
#include "scan/cdaudio/CDTocSource.h"

#include "core/errors/CVQInstalledObject.h"

#include "platform/drives/CCDTocSourceCdioImpl.h"

namespace {

CVQInstalledObject<qbdrv::CCDTocSourceI>& Installed()
{
    // Built on first use, so a call made while other static objects are still being set up finds
    // it ready.
    static CVQInstalledObject<qbdrv::CCDTocSourceI> source;
    return source;
}

} // namespace

qbdrv::CCDTocSourcePtr GetCDTocSource()
{
    return Installed().GetOrInstall([] { return std::make_shared<qbdrv::CCDTocSourceCdioImpl>(); });
}

qbdrv::CCDTocSourcePtr SetCDTocSource(qbdrv::CCDTocSourcePtr source) { return Installed().Set(std::move(source)); }
