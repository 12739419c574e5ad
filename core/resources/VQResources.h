#pragma once
// Loading of resources from the resource store (see CResModule.h for its layout).
// The store lives in the program's "rcdll" folder: the one beside the executable, else
// the installed one (<prefix>/share/quillbrook/rcdll for <prefix>/bin), else the source
// tree's data/rcdll (a program run from its build tree), unless a folder was set with
// SetRCDllFolder (tests, relocated installs).
// Every loader that answers a resource throws CVQRCError when it is missing. String
// loaders load the modules on first use when LoadResourceModules has not run yet.

#include "core/resources/CResModule.h"
#include "platform/win/WinTypes.h"

#include <memory>
#include <string>
#include <vector>

// The shipped file names of the two modules, in the rcdll folder.
inline constexpr const wchar_t* kLanguageModuleFile = L"strings-1033.xml";
inline constexpr const wchar_t* kCommonModuleFile = L"strings-common.xml";

std::wstring GetRCDllFolder();
// Empty restores the default look-up.
void SetRCDllFolder(const std::wstring& folder);
// A folder of the program's data folder, the one that holds the rcdll folder ("stdreports",
// "stdscanprofiles"); the path whether it exists or not.
std::wstring GetProgramDataSubfolder(const std::wstring& name);

// Loads the modules from the rcdll folder; CVQError E_FAIL with the reinstall message
// when they cannot be loaded.
void LoadResourceModules();

// Strings of the current UI language.
std::wstring LoadResStringOrThrow(UINT id);
bool LoadResString(UINT id, std::wstring& text);
// Strings of the common module.
std::wstring LoadStringFromCommonRC(UINT id);

// An icon or bitmap: the PNG file's bytes and the size to show it at.
struct SResImage {
    std::wstring path;
    std::shared_ptr<const ResBytes> png;
    int width = 0;
    int height = 0;
};
// Size kind 0 the default icon size (32), 1 16 by 16, 2 32 by 32, any other the
// picture's own size. A missing or unreadable PNG throws CVQRCError.
std::shared_ptr<const SResImage> LoadIconFromCommonRC(UINT id, int sizeKind);
std::shared_ptr<const SResImage> LoadBitmapFromCommonRC(UINT id);

// A custom ("VQTYPE") resource: from the current language module, then the language
// module. The bytes stay valid while the returned pointer is held.
std::shared_ptr<const ResBytes> LoadCustomResource(UINT id);

// The module that holds a dialog template: the current language module (slot 0), else
// the common module (slot 2). False, slot untouched, when neither holds it (no exception).
bool FindDialogResource(UINT templateId, int& slot);

bool LoadStringFromModule(const CResModule& module, UINT id, std::wstring& text);
bool LoadModuleResource(const CResModule& module, UINT id, std::shared_ptr<const ResBytes>& data);
// Names of all resources of a type ("ICON", "BITMAP", "VQTYPE"), each its decimal id.
void EnumResourceNamesToVector(const CResModule& module, const std::wstring& type, std::vector<std::wstring>& names);

// Width and height from a PNG header; false when the bytes are not a PNG.
bool ReadPngSize(const ResBytes& png, int& width, int& height);

// A string resource (LoadResStringOrThrow: CVQRCError when missing) formatted with one
// insert (%1) or two (%1, %2); empty when the inserts cannot be applied.
std::wstring FormatStringID(UINT formatId, const std::wstring& insert1);
std::wstring FormatStringID2(UINT formatId, const std::wstring& insert1, const std::wstring& insert2);
