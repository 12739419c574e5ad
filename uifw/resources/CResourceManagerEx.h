#pragma once
// The resource manager of a language that comes as a resource module: strings from the
// language module, then the fallback language module; menus from the same two, their popup
// texts taken from the strings (command items keep the menu's texts).

#include "uifw/resources/CResourceManagerBase.h"

namespace XTPExt {

class CResourceManagerEx : public CResourceManagerBase {
public:
    using CResourceManagerBase::LoadString;
    bool LoadString(std::wstring& text, UINT id) override;
    bool LoadMenu(CMenuDesc& menu, UINT id) override;
};

} // namespace XTPExt
