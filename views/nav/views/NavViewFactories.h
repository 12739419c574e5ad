#pragma once
// The factories of the library's view kinds: the catalogue tree (2), the test view (8) and
// the catalogue overview (9). Each makes a new view on every call, its window a child of
// the container's.

#include "uifw/views/CAppViewFactoryI.h"
#include "views/nav/views/SCatTreeViewEnv.h"

#include <functional>
#include <memory>

namespace QBUI {

using CatTreeViewEnvFn = std::function<SCatTreeViewEnv()>;
using AppViewManagerFn = std::function<std::weak_ptr<RKUIMFC::CAppViewManager>()>;

class CAppViewFactoryCatTreeImpl : public RKUIMFC::CAppViewFactoryI {
public:
    // env: asked for each new view (the running application's by default).
    explicit CAppViewFactoryCatTreeImpl(CatTreeViewEnvFn env = MakeAppCatTreeViewEnv) : m_env(std::move(env)) {}
    void CreateView(CHostWndI* parent, int viewId, RKUIMFC::CAppViewPtr& view,
                    std::shared_ptr<CHostWndI>& window) override;

private:
    CatTreeViewEnvFn m_env;
};

// The running application's view manager; the internal error without an engine.
std::weak_ptr<RKUIMFC::CAppViewManager> AppViewManagerOfApp();

// The overview (kind 9) or the test view (kind 8), depending on the kind given.
class CAppViewFactoryEmptyImpl : public RKUIMFC::CAppViewFactoryI {
public:
    explicit CAppViewFactoryEmptyImpl(int kind, AppViewManagerFn manager = AppViewManagerOfApp)
        : m_kind(kind), m_manager(std::move(manager))
    {
    }
    void CreateView(CHostWndI* parent, int viewId, RKUIMFC::CAppViewPtr& view,
                    std::shared_ptr<CHostWndI>& window) override;

private:
    int m_kind;
    AppViewManagerFn m_manager;
};

} // namespace QBUI
