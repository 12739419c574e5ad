#pragma once
// The creation of a new catalogue from the main window: whatever is open is closed, the new
// catalogue is made at the path (an existing file there is replaced only once the new one is
// complete, so a failed creation keeps it), saved at once, and shown as the document with its
// root current and selected. GUI thread.

#include "app/shell/catalog/VQCatalogUI.h"

namespace QBUI {

class CVQUICmdCatalogNew {
public:
    explicit CVQUICmdCatalogNew(SCatalogUIEnv env) : m_env(std::move(env)) {}

    // S_OK, or the code of the step that failed: logged, and a failed creation or save shown
    // as a warning naming the path; no catalogue is open then.
    HRESULT Execute(const std::wstring& path);

private:
    SCatalogUIEnv m_env;
};

} // namespace QBUI
