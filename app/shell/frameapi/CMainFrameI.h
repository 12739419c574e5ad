#pragma once
// The main window as the commands see it: what the controllers and the catalogue, scan and
// menu operations ask of the frame, so that they depend on this interface and the frame
// (which includes them all) on them. CMainFrame implements it. GUI thread only.

#include "platform/win/WinTypes.h"
#include "uifw/menus/CMenuDesc.h"

#include <functional>
#include <memory>
#include <vector>

class CVQAppModelISViewImpl;
class CVQCatalog;
class CVQUIEngine;
class QWidget;

namespace QBUI {
class CCommandActions;
}

namespace QBUI {

struct SCommonCommandEnv;
struct SEditCommandSeams;

class CMainFrameI {
public:
    // What a run of menu entries holds, made when its menu opens.
    using MenuFill = std::function<void(std::vector<SMenuItem>& menu)>;

    virtual ~CMainFrameI() = default;

    // The main window itself: the owner of the boxes and dialogs that the commands show.
    virtual QWidget* GetWindow() = 0;

    // The window title from the open catalogue's name and the models' modified state.
    virtual void UpdateTitle() = 0;
    virtual std::shared_ptr<CVQAppModelISViewImpl> GetISViewModel() const = 0;

    // After a catalogue was opened or created: the layout of an open catalogue with every
    // view bound to it. S_OK, or the code of the error that stopped it.
    virtual HRESULT OpenCatalogLayout(const std::shared_ptr<CVQCatalog>& catalog) = 0;
    // Before the catalogue is closed: the layout saved, the views closed, the start page again.
    virtual void CloseCatalogLayout() = 0;
    virtual bool IsCatalogOpen() const = 0;

    // The texts of the bars, views and windows in the current UI language.
    virtual void ReloadUITexts(bool catalogOpen) = 0;
    // The engine's theme on the window, then on every descendant.
    virtual void OnThemeChanged() = 0;

    // What the common commands use and the editing commands' dialogs, filled by the
    // application and the window libraries.
    virtual SCommonCommandEnv& GetCommonCommandEnv() = 0;
    virtual SEditCommandSeams& GetEditSeams() = 0;
    virtual QBUI::CCommandActions& GetCommandActions() const = 0;
    // Installs what the run of menu entries at the command id holds; false when the menus
    // have no such run.
    virtual bool SetMenuFill(UINT id, MenuFill fill) = 0;
};

// What the catalogue operations and the command controllers act on: the main frame and the
// UI engine (both outlive the calls).
struct SCatalogUIEnv {
    CMainFrameI* frame = nullptr;
    std::shared_ptr<CVQUIEngine> engine;

    // The main window, owner of what the operations show; null without a frame.
    QWidget* Window() const { return frame ? frame->GetWindow() : nullptr; }
};

} // namespace QBUI
