#pragma once
// The factory of the catalogue folder lists (view kind 1): a new list on every call, its
// window a child of the container's with control id kCatListControlId.

#include "uifw/views/CAppViewFactoryI.h"
#include "views/list/lists/SCatListViewEnv.h"

#include <functional>

namespace QBUI {

using CatListViewEnvFn = std::function<SCatListViewEnv()>;

class CAppViewFactoryCatListImpl : public RKUIMFC::CAppViewFactoryI {
public:
    // env: asked for each new view (the running application's by default).
    explicit CAppViewFactoryCatListImpl(CatListViewEnvFn env = MakeAppCatListViewEnv) : m_env(std::move(env)) {}
    // The outputs stay as they were when the view or its window cannot be made (CVQError).
    void CreateView(CHostWndI* parent, int viewId, RKUIMFC::CAppViewPtr& view,
                    std::shared_ptr<CHostWndI>& window) override;

private:
    CatListViewEnvFn m_env;
};

} // namespace QBUI
