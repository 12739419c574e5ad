#pragma once
// The factory of a detail view made from the program's record alone (notes, preview, scan
// log): per view the view with its window as a child of the container's window.

#include "uifw/views/CAppViewFactoryI.h"
#include "views/nav/views/DetailViewEnv.h"

#include <functional>
#include <memory>

namespace QBUI {

template <class TView>
class CAppViewFactoryDetailImpl : public RKUIMFC::CAppViewFactoryI {
public:
    // env: asked once per view made (the program's by default).
    explicit CAppViewFactoryDetailImpl(std::function<SDetailViewEnv()> env = &GetProgramDetailViewEnv)
        : m_env(std::move(env))
    {
    }

    // A failure (no window) throws and leaves the outputs alone.
    void CreateView(CHostWndI* parent, int viewId, RKUIMFC::CAppViewPtr& view,
                    std::shared_ptr<CHostWndI>& window) override
    {
        auto created = std::make_shared<TView>(viewId, m_env ? m_env() : SDetailViewEnv());
        std::shared_ptr<CHostWndI> wnd = created->CreateWnd(parent, 0);
        view = std::move(created);
        window = std::move(wnd);
    }

private:
    std::function<SDetailViewEnv()> m_env;
};

} // namespace QBUI
