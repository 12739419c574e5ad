#pragma once
// The factory of the item-properties view (kind 4): per view a view model over the
// application's item-view model, the view's controller over that view model, and the view
// with its window as a child of the container's window.

#include "modules/itemprops/CAppViewISPropsImpl.h"
#include "uifw/views/CAppViewFactoryI.h"

#include <functional>
#include <memory>

class CVQAppModelISViewImpl;

namespace QBUI {

struct SISPropsFactoryEnv {
    // The application's item-view model the view model follows; required.
    std::shared_ptr<CVQAppModelISViewImpl> isViewModel;
    SDetailViewEnv view;
    // Reads the shown items (empty: the open catalogue).
    std::function<HRESULT(const SISKey& key, CVQISPtr& item)> itemLoader;
};

// The running application's: its item-view model, the UI engine's navigation, theme and
// view manager, the main window. The internal error without an application.
SISPropsFactoryEnv GetProgramISPropsEnv();

class CAppViewFactoryISPropsImpl : public RKUIMFC::CAppViewFactoryI {
public:
    // env: asked once per view made (the program's by default).
    explicit CAppViewFactoryISPropsImpl(std::function<SISPropsFactoryEnv()> env = &GetProgramISPropsEnv);

    // A failure (no item-view model, no window) throws and leaves the outputs alone.
    void CreateView(CHostWndI* parent, int viewId, RKUIMFC::CAppViewPtr& view,
                    std::shared_ptr<CHostWndI>& window) override;

private:
    std::function<SISPropsFactoryEnv()> m_env;
};

} // namespace QBUI
