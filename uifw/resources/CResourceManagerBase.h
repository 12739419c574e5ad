#pragma once
// What the window code loads its texts, menus, toolbars, accelerator tables and HTML pages
// through: the current resource manager (VQResourceManager.h). The two managers of the
// program derive from this base; it gives them the lookups that both share.
//
// Resource modules by slot (CResModules): 0 the language module, 1 the fallback language
// module, 2 the common module. Lookups never throw to the caller: a missing resource, or
// one that does not parse (logged), answers false.

#include "uifw/menus/CMenuDesc.h"
#include "uifw/resources/VQCommandBarResources.h"

#include <string>

namespace XTPExt {

class CResourceManagerBase {
public:
    virtual ~CResourceManagerBase() = default;

    virtual bool LoadString(std::wstring& text, UINT id) = 0;
    // The string, with error set exactly when no lookup of this manager had it (the result
    // is then empty).
    std::wstring LoadString(UINT id, bool* error);
    // A menu resource, its texts localised as the manager does it.
    virtual bool LoadMenu(CMenuDesc& menu, UINT id) = 0;
    // An HTML page of the common module, as text.
    virtual bool LoadHTML(std::wstring& html, UINT id);
    // Toolbars and accelerator tables: the language module's, else the fallback module's.
    virtual bool LoadToolBar(SToolBarDesc& toolbar, UINT id);
    virtual bool LoadAccelerators(SAcceleratorTable& table, UINT id);

protected:
    // A string of the module in a slot.
    static bool LoadModuleString(int slot, UINT id, std::wstring& text);
    // The menu resource of the language module, else of the fallback module (one that does
    // not parse is passed over), localised as LocaliseMenu says.
    bool LoadLocalisedMenu(CMenuDesc& menu, UINT id, bool commandTexts);
    // Replaces the text of every popup (at every depth) whose text reads as a non-zero
    // number by this manager's string of that id; with commandTexts also the text of every
    // command item by the part before the first line feed of the string of its command id.
    // Texts without a string stay.
    void LocaliseMenu(std::vector<SMenuItem>& items, bool commandTexts);
};

} // namespace XTPExt
