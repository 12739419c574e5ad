#pragma once
// The resource manager of a language that comes as an XML string table: strings from that
// table, then the language module, then the fallback language module; menus from the
// modules, with popup texts and command texts taken from the strings.

#include "uifw/resources/CResourceManagerBase.h"

#include <memory>

class CResStringTable;

namespace XTPExt {

class CResourceManagerXMLEx : public CResourceManagerBase {
public:
    explicit CResourceManagerXMLEx(std::shared_ptr<const CResStringTable> table);

    using CResourceManagerBase::LoadString;
    bool LoadString(std::wstring& text, UINT id) override;
    bool LoadMenu(CMenuDesc& menu, UINT id) override;

private:
    std::shared_ptr<const CResStringTable> m_table;
};

} // namespace XTPExt
