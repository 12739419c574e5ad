#pragma once
// A docking pane, or a container of panes, in the main window's docking layout.

namespace RKUIMFC {

// Pane type of the auto-hide panel.
inline constexpr int kPaneTypeAutoHidePanel = 5;

class CDockPaneI {
public:
    virtual ~CDockPaneI() = default;
    virtual int GetType() = 0;
    // The container this pane lies in; none at the top.
    virtual CDockPaneI* GetContainer() = 0;
};

} // namespace RKUIMFC
