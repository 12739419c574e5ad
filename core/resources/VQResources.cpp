#include "core/resources/VQResources.h"

#include "core/text/VQFormatHelpers.h"

#include "core/resources/CResModules.h"
#include "core/errors/VQError.h"
#include "core/files/VQPathHelpers.h"
#include "core/text/VQStrHelpers.h"

#include <cstring>
#include <mutex>

namespace {

std::mutex& FolderMutex()
{
    static std::mutex* m = new std::mutex;
    return *m;
}

std::wstring& FolderOverride()
{
    static std::wstring* folder = new std::wstring;
    return *folder;
}

std::shared_ptr<const CResModule> ModuleOrLoad(int slot)
{
    CResModules& modules = GetResModules();
    if (!modules.IsLoaded()) {
        try {
            LoadResourceModules();
        } catch (const CVQError&) {
            // Left to the caller: a missing resource is a CVQRCError.
        }
    }
    return modules.GetModule(slot);
}

std::shared_ptr<const SResImage> LoadImage(UINT id, const std::wstring& type, int sizeKind, bool icon)
{
    auto module = ModuleOrLoad(CResModules::SlotCommon);
    VerifyResourceLoaded(module != nullptr);
    auto data = module->LoadResourceData(type, id);
    VerifyResourceLoaded(data != nullptr);
    auto image = std::make_shared<SResImage>();
    image->path = module->FindResourceFile(type, id);
    image->png = data;
    VerifyResourceLoaded(ReadPngSize(*data, image->width, image->height));
    if (icon && sizeKind >= 0 && sizeKind <= 2) {
        const int size = sizeKind == 1 ? 16 : 32;
        image->width = image->height = size;
    }
    return image;
}

} // namespace

std::wstring GetRCDllFolder()
{
    {
        std::lock_guard lock(FolderMutex());
        if (!FolderOverride().empty())
            return FolderOverride();
    }
    bool isFile = true;
    std::wstring beside = GetModuleFolder(nullptr, L"rcdll");
    if (!beside.empty() && PathExistsEx(beside, &isFile) && !isFile)
        return beside;
    // An installed program: <prefix>/bin/quillbrook with <prefix>/share/quillbrook/rcdll.
    const std::wstring installed = GetModuleFolder(nullptr, L"../share/quillbrook/rcdll");
    if (!installed.empty() && PathExistsEx(installed, &isFile) && !isFile)
        return installed;
#ifdef QB_DATA_DIR
    std::wstring data = UTF8ZToBSTR(QB_DATA_DIR);
    if (PathExistsEx(data + L"/rcdll", &isFile) && !isFile)
        return data + L"/rcdll";
#endif
    return beside;
}

void SetRCDllFolder(const std::wstring& folder)
{
    std::lock_guard lock(FolderMutex());
    FolderOverride() = folder;
}

std::wstring GetProgramDataSubfolder(const std::wstring& name)
{
    std::wstring folder = GetRCDllFolder();
    while (!folder.empty() && folder.back() == L'/')
        folder.pop_back();
    const std::size_t slash = folder.rfind(L'/');
    folder.erase(slash == std::wstring::npos ? 0 : slash + 1);
    return folder + name;
}

void LoadResourceModules()
{
    try {
        const std::wstring folder = GetRCDllFolder();
        VQVerify(!folder.empty());
        std::wstring common = folder, language = folder;
        PathAppendStr(common, kCommonModuleFile);
        PathAppendStr(language, kLanguageModuleFile);
        VQVerify(CreateResModules().Load(common, language));
    } catch (const CVQError&) {
        throw CVQError(E_FAIL, L"Unable to locate or initialize resource modules (rcdllen.dll, cmnrc.dll). "
                               L"Please, reinstall application.");
    }
}

bool LoadResString(UINT id, std::wstring& text)
{
    ModuleOrLoad(CResModules::SlotCurrent);
    return GetResModules().FindCurrentString(id, text);
}

std::wstring LoadResStringOrThrow(UINT id)
{
    std::wstring text;
    VerifyResourceLoaded(LoadResString(id, text));
    return text;
}

std::wstring LoadStringFromCommonRC(UINT id)
{
    auto module = ModuleOrLoad(CResModules::SlotCommon);
    std::wstring text;
    VerifyResourceLoaded(module && module->LoadString(id, text));
    return text;
}

std::shared_ptr<const SResImage> LoadIconFromCommonRC(UINT id, int sizeKind)
{
    return LoadImage(id, L"ICON", sizeKind, true);
}

std::shared_ptr<const SResImage> LoadBitmapFromCommonRC(UINT id)
{
    return LoadImage(id, L"BITMAP", -1, false);
}

std::shared_ptr<const ResBytes> LoadCustomResource(UINT id)
{
    for (int slot : {CResModules::SlotCurrent, CResModules::SlotLanguage}) {
        auto module = ModuleOrLoad(slot);
        if (!module)
            continue;
        if (auto data = module->LoadResourceData(L"VQTYPE", id))
            return data;
    }
    throw CVQRCError();
}

bool FindDialogResource(UINT templateId, int& slot)
{
    for (int candidate : {CResModules::SlotCurrent, CResModules::SlotCommon}) {
        auto module = ModuleOrLoad(candidate);
        if (module && !module->FindResourceFile(L"DIALOG", templateId).empty()) {
            slot = candidate;
            return true;
        }
    }
    return false;
}

bool LoadStringFromModule(const CResModule& module, UINT id, std::wstring& text)
{
    return module.LoadString(id, text);
}

bool LoadModuleResource(const CResModule& module, UINT id, std::shared_ptr<const ResBytes>& data)
{
    data = module.LoadResourceData(L"VQTYPE", id);
    return data != nullptr;
}

void EnumResourceNamesToVector(const CResModule& module, const std::wstring& type, std::vector<std::wstring>& names)
{
    names.clear();
    for (UINT id : module.EnumResourceIds(type))
        names.push_back(std::to_wstring(id));
}

bool ReadPngSize(const ResBytes& png, int& width, int& height)
{
    static const std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    if (png.size() < 24 || std::memcmp(png.data(), kSignature, 8) != 0 || std::memcmp(png.data() + 12, "IHDR", 4) != 0)
        return false;
    auto be32 = [&](std::size_t at) {
        return (std::uint32_t(png[at]) << 24) | (std::uint32_t(png[at + 1]) << 16) | (std::uint32_t(png[at + 2]) << 8) |
               std::uint32_t(png[at + 3]);
    };
    const std::uint32_t w = be32(16), h = be32(20);
    if (w == 0 || h == 0 || w > 0x7FFFFFFF || h > 0x7FFFFFFF)
        return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

std::wstring FormatStringID(UINT formatId, const std::wstring& insert1)
{
    std::wstring out;
    FormatMessageText(LoadResStringOrThrow(formatId), {insert1}, out);
    return out;
}

std::wstring FormatStringID2(UINT formatId, const std::wstring& insert1, const std::wstring& insert2)
{
    std::wstring out;
    FormatMessageText(LoadResStringOrThrow(formatId), {insert1, insert2}, out);
    return out;
}
