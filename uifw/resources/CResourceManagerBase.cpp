#include "uifw/resources/CResourceManagerBase.h"

#include "core/log/CRKLog.h"
#include "core/resources/CResModules.h"
#include "core/resources/VQResources.h"
#include "platform/win/StrConv.h"

#include <climits>
#include <cwchar>
#include <exception>

namespace XTPExt {

namespace {

// The module in a slot, the modules loaded on first use as the string loaders do it.
std::shared_ptr<const CResModule> Module(int slot)
{
    CResModules& modules = GetResModules();
    if (!modules.IsLoaded()) {
        try {
            LoadResourceModules();
        } catch (const std::exception&) {
            // Answered as "no such resource".
        }
    }
    return modules.GetModule(slot);
}

std::shared_ptr<const ResBytes> ModuleData(int slot, const wchar_t* type, UINT id)
{
    auto module = Module(slot);
    return module ? module->LoadResourceData(type, id) : nullptr;
}

void LogBadResource(const wchar_t* type, UINT id, int slot, const std::wstring& why)
{
    CRKLog::Instance().LogFormat(RKLOG_LEVEL_ERROR, L"The %s resource %u of resource module %d cannot be read: %s",
                                 type, id, slot, why.c_str());
}

// The integer a popup text reads as, the way the C runtime's _wtoi reads it (leading
// blanks, a sign, digits up to the first other character; 0 when there are none).
int PopupTextNumber(const std::wstring& text)
{
    const std::wstring head = text.substr(0, 1024);
    wchar_t* end = nullptr;
    const long value = std::wcstol(head.c_str(), &end, 10);
    if (value > INT_MAX || value < INT_MIN)
        return 0;
    return static_cast<int>(value);
}

} // namespace

std::wstring CResourceManagerBase::LoadString(UINT id, bool* error)
{
    std::wstring text;
    const bool found = LoadString(text, id);
    if (!found)
        text.clear();
    if (error)
        *error = !found;
    return text;
}

bool CResourceManagerBase::LoadHTML(std::wstring& html, UINT id)
{
    try {
        auto data = ModuleData(CResModules::SlotCommon, L"HTML", id);
        if (!data)
            return false;
        html = qbwin::Utf8ToWide(std::string_view(reinterpret_cast<const char*>(data->data()), data->size()));
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

namespace {

// A command-bar resource from the language module, else the fallback module; one that does
// not parse is logged and passed over.
template <class Desc, class Parser>
bool LoadCommandBarResource(const wchar_t* type, UINT id, Desc& desc, Parser parse)
{
    try {
        for (int slot : {CResModules::SlotCurrent, CResModules::SlotLanguage}) {
            auto data = ModuleData(slot, type, id);
            if (!data)
                continue;
            std::wstring why;
            if (parse(*data, desc, &why))
                return true;
            LogBadResource(type, id, slot, why);
        }
    } catch (const std::exception& error) {
        LogBadResource(type, id, CResModules::SlotCurrent, qbwin::Utf8ToWide(error.what()));
    }
    return false;
}

} // namespace

bool CResourceManagerBase::LoadToolBar(SToolBarDesc& toolbar, UINT id)
{
    return LoadCommandBarResource(L"TOOLBAR", id, toolbar, VQCmdBarRes::ParseToolBar);
}

bool CResourceManagerBase::LoadAccelerators(SAcceleratorTable& table, UINT id)
{
    return LoadCommandBarResource(L"ACCELERATORS", id, table, VQCmdBarRes::ParseAccelerators);
}

bool CResourceManagerBase::LoadLocalisedMenu(CMenuDesc& menu, UINT id, bool commandTexts)
{
    if (!LoadCommandBarResource(L"MENU", id, menu, VQCmdBarRes::ParseMenu))
        return false;
    try {
        LocaliseMenu(menu.Items(), commandTexts);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool CResourceManagerBase::LoadModuleString(int slot, UINT id, std::wstring& text)
{
    auto module = Module(slot);
    return module && module->LoadString(id, text);
}

void CResourceManagerBase::LocaliseMenu(std::vector<SMenuItem>& items, bool commandTexts)
{
    for (SMenuItem& item : items) {
        std::wstring text;
        if (item.kind == SMenuItem::Kind::Popup) {
            const int number = PopupTextNumber(item.text);
            if (number != 0 && LoadString(text, static_cast<UINT>(number)))
                item.text = text;
            LocaliseMenu(item.items, commandTexts);
        } else if (item.kind == SMenuItem::Kind::Command && commandTexts && LoadString(text, item.id)) {
            // A command string holds the menu text, then a line feed and the tooltip.
            item.text = text.substr(0, text.find(L'\n'));
        }
    }
}

} // namespace XTPExt
