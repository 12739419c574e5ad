/*
 * Holds the one installed walk behind a mutex and forwards each reading to it, or answers
 * E_NOTIMPL when none is set.
 */
#include "catalog/sessions/ReadISMediaFiles.h"

#include <mutex>

namespace {

std::mutex& Lock()
{
    static std::mutex lock;
    return lock;
}

ReadISMediaFilesFunction& Walk()
{
    static ReadISMediaFilesFunction walk;
    return walk;
}

} // namespace

void SetReadISMediaFiles(ReadISMediaFilesFunction walk)
{
    std::lock_guard lock(Lock());
    Walk() = std::move(walk);
}

HRESULT ReadISMediaFiles(const CVQCatModuleISPtr& items, const CVQUICntxPtr& uiContext, const CVQISPtr& root,
                         CVQISMediaReaderCallbackI& callback, VQReadISMedia::CSessionInfo& info)
{
    ReadISMediaFilesFunction walk;
    {
        // The function is copied under the lock and called outside it, so a long walk neither
        // blocks SetReadISMediaFiles nor loses its function when another is installed meanwhile.
        std::lock_guard lock(Lock());
        walk = Walk();
    }
    if (!walk)
        return E_NOTIMPL;
    return walk(items, uiContext, root, callback, info);
}
