#pragma once
// The factory of one item list view kind: a new view on every call, made with the
// environment it is given (the running application's by default), its window a child of
// the container's with the kind's control id.

#include "uifw/views/CAppViewFactoryI.h"
#include "views/list/lists/SCatListViewEnv.h"

#include <functional>
#include <memory>

namespace QBUI {

using CatListViewEnvFn = std::function<SCatListViewEnv()>;

template <class TView, UINT kControlId>
class CAppViewFactoryListT : public RKUIMFC::CAppViewFactoryI {
public:
    // env: asked for each new view.
    explicit CAppViewFactoryListT(CatListViewEnvFn env = MakeAppCatListViewEnv) : m_env(std::move(env)) {}

    // The outputs stay as they were when the view or its window cannot be made (CVQError).
    void CreateView(CHostWndI* parent, int viewId, RKUIMFC::CAppViewPtr& view,
                    std::shared_ptr<CHostWndI>& window) override
    {
        auto created = std::make_shared<TView>(viewId, m_env());
        std::shared_ptr<CHostWndI> wnd = created->CreateWnd(parent, kControlId);
        view = std::move(created);
        window = std::move(wnd);
    }

private:
    CatListViewEnvFn m_env;
};

} // namespace QBUI
