/*
 * Makes virtual folders and web links, and turns existing items into virtual folders. The two
 * creating functions check their input, let CreateUserItem produce an item with driver, accessor
 * code and flags, then write the attributes. Each stage deletes the item by its id if it fails, so
 * no half-made one stays in the module. CVQError becomes the returned code, while other exceptions
 * pass on to the caller after that clean-up.
 */
#include "model/vfolders/ISVirtualItems.h"

#include "model/collections/ISDriverLookups.h"
#include "model/coreobjects/CoreObjectPools.h"
#include "model/helpers/ISAttrHelpers.h"
#include "model/item/CVQISImplEx.h"
#include "model/vfolders/CISPDWebLinkImpl.h"
#include "model/vfolders/CVQISPDVFImpl.h"

#include "core/errors/VQError.h"
#include "core/text/CVQUrl.h"
#include "core/text/VQPathText.h"

#include <cstdint>

namespace {

constexpr const wchar_t* kVirtualAccessor = L"AccVirt";
constexpr DWORD kUserItemFlags = 6;

// Counts a character above 0xFFFF as two units, as UTF-16 needs a surrogate pair for it: "a"
// followed by U+1F600 gives 1 + 2 = 3. Where wchar_t has 16 bits, the pair is already two elements
// and the sum is the same.
std::size_t Utf16Length(const std::wstring& text)
{
    std::size_t units = 0;
    for (wchar_t c : text)
        units += static_cast<std::uint32_t>(c) > 0xFFFF ? 2 : 1;
    return units;
}

// The module's new item with the driver attached, the accessor code and the flags set.
CVQISImplExPtr CreateUserItem(CVQCatModuleISI& module, const wchar_t* driverName)
{
    CVQISPDPtr driver = GetISPDPool().GetByName(driverName);
    VQVerifyNotNull(driver);
    CVQISPtr made;
    ThrowIfFailed(module.CreateIS(made));
    CVQISImplExPtr item;
    try {
        VQVerify(AsISImplEx(made, item));
        item->SetAccCode(kVirtualAccessor);
        ThrowIfFailed(AttachISPD(*item, driver));
        item->SetISFlags(kUserItemFlags);
    } catch (...) {
        // Nothing is deleted if CreateIS failed without giving an item.
        if (made)
            module.DeleteIS({made->GetID()});
        throw;
    }
    return item;
}

} // namespace

HRESULT CreateVirtualFolderIS(const std::wstring& name, WORD iconIndex, const CVQCatModuleISPtr& module,
                              CVQISPtr& item)
{
    try {
        VQVerify(IsValidObjectName(name));
        VQVerifyNotNull(module);
        // Stands outside the inner try because CreateUserItem removes its own item when it fails;
        // the inner handler covers only the attribute writes.
        CVQISImplExPtr made = CreateUserItem(*module, CVQISPDVFImpl::kName);
        try {
            PutISStringAttr(*made, L"SDAAls", name);
            PutISStringAttr(*made, L"SDARPart", name);
            PutISWordAttr(*made, L"SDAIcon", iconIndex);
        } catch (...) {
            module->DeleteIS({made->GetID()});
            throw;
        }
        // Assigned last, so on failure the caller's pointer keeps its former value.
        item = made;
        return S_OK;
    } catch (const CVQError& error) {
        return error.GetCode();
    }
}

HRESULT MakeVirtualFolderOf(CVQISImpl& item, const std::wstring& name, WORD iconIndex)
{
    try {
        // The name and the driver are checked before the first change to the item. From SetAccCode
        // on the changes are made in place, and an error does not delete the item, which is the
        // caller's.
        VQVerify(IsValidObjectName(name));
        CVQISPDPtr driver = GetISPDPool().GetByName(CVQISPDVFImpl::kName);
        VQVerifyNotNull(driver);
        item.SetAccCode(kVirtualAccessor);
        ThrowIfFailed(AttachISPD(item, driver));
        PutISStringAttr(item, L"SDAAls", name);
        PutISStringAttr(item, L"SDARPart", name);
        PutISWordAttr(item, L"SDAIcon", iconIndex);
        return S_OK;
    } catch (const CVQError& error) {
        return error.GetCode();
    }
}

HRESULT MakeWebLinkIS(const std::wstring& url, const std::optional<std::wstring>& description,
                      const CVQCatModuleISPtr& module, CVQISPtr& item)
{
    try {
        CVQUrl parts(L"http");
        VQVerify(parts.Crack(url));
        const std::wstring stored = parts.Build();
        VQVerify(Utf16Length(stored) <= kMaxWebLinkURL);
        std::wstring name = parts.GetHostName();
        if (name.empty())
            name = parts.GetUrlPath();
        if (name.empty())
            name = L"Web link";

        VQVerifyNotNull(module);
        CVQISImplExPtr made = CreateUserItem(*module, CISPDWebLinkImpl::kName);
        try {
            CVQISPtr asItem = made;
            SetISStringAttr(asItem, L"SDAAls", name);
            SetISStringAttr(asItem, L"SDARPart", std::wstring(L"WLnk"));
            SetISWordAttr(asItem, L"SDAIcon", kWebLinkIcon);
            SetISStringAttr(asItem, CISPDWebLinkImpl::kURLAttr, stored);
            // Without a description the attribute is not touched; an empty description is still
            // written.
            if (description)
                SetISStringAttr(asItem, L"SDADesc", *description);
        } catch (...) {
            module->DeleteIS({made->GetID()});
            throw;
        }
        item = made;
        return S_OK;
    } catch (const CVQError& error) {
        return error.GetCode();
    }
}

bool IsVirtualFolderIS(const CVQISPtr& item)
{
    return ItemHasDriver(item, CVQISPDVFImpl::kName);
}

bool IsWebLinkIS(const CVQISPtr& item)
{
    return ItemHasDriver(item, CISPDWebLinkImpl::kName);
}
