#pragma once
// Menus, toolbars and accelerator tables as resources of the resource store: one XML file
// per id (types "MENU", "TOOLBAR", "ACCELERATORS"), read into data that the window code
// turns into command bars.
//
//   <menu>
//     <popup text="2001">                      a popup; its text may be a string id
//       <item id="57600" text="&amp;New\tCtrl+N"/>
//       <separator/>
//       <popup text="Recent"> ... </popup>
//     </popup>
//   </menu>
//   <toolbar> <button id="57600"/> <separator/> </toolbar>
//   <accelerators> <accel id="57600" key="Ctrl+N"/> </accelerators>
//
// Command ids are decimal numbers from 1 to 65535. Unknown elements are refused, so that a
// damaged file is reported rather than half shown; nesting is capped.

#include "uifw/menus/CMenuDesc.h"

#include <cstdint>
#include <string>
#include <vector>

struct SToolBarButton {
    UINT id = 0; // 0 for a separator
    bool operator==(const SToolBarButton&) const = default;
};

struct SToolBarDesc {
    std::vector<SToolBarButton> buttons;
};

struct SAccelerator {
    UINT id = 0;
    std::wstring key; // in the portable text form, "Ctrl+Shift+N"
    bool operator==(const SAccelerator&) const = default;
};

struct SAcceleratorTable {
    std::vector<SAccelerator> keys;
};

namespace VQCmdBarRes {

// The deepest popup nesting a menu resource may have.
inline constexpr int kMaxMenuDepth = 16;

// Each answers false, with the reason in error, when the bytes are not such a resource;
// the output is then left empty.
bool ParseMenu(const std::vector<std::uint8_t>& bytes, CMenuDesc& menu, std::wstring* error = nullptr);
bool ParseToolBar(const std::vector<std::uint8_t>& bytes, SToolBarDesc& toolbar, std::wstring* error = nullptr);
bool ParseAccelerators(const std::vector<std::uint8_t>& bytes, SAcceleratorTable& table,
                       std::wstring* error = nullptr);

} // namespace VQCmdBarRes
