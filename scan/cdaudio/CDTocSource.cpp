#include "scan/cdaudio/CDTocSource.h"

#include "platform/drives/CCDTocSourceCdioImpl.h"

#include <mutex>

namespace {

std::mutex& SourceLock()
{
    static std::mutex lock;
    return lock;
}

qbdrv::CCDTocSourcePtr& CurrentSource()
{
    static qbdrv::CCDTocSourcePtr source;
    return source;
}

} // namespace

qbdrv::CCDTocSourcePtr GetCDTocSource()
{
    const std::lock_guard<std::mutex> guard(SourceLock());
    if (!CurrentSource())
        CurrentSource() = std::make_shared<qbdrv::CCDTocSourceCdioImpl>();
    return CurrentSource();
}

qbdrv::CCDTocSourcePtr SetCDTocSource(qbdrv::CCDTocSourcePtr source)
{
    const std::lock_guard<std::mutex> guard(SourceLock());
    qbdrv::CCDTocSourcePtr previous = std::move(CurrentSource());
    CurrentSource() = std::move(source);
    return previous;
}
