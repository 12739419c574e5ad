/*
 * Converts between an item's category collection and the blob in its attribute, and picks one icon
 * for the item. GetCategories reaches the categories module through the item's own module when
 * first needed and keeps it in m_ctgModule for later calls. GetIcon tries the information origin,
 * then the item's icon number, then the file type, and returns at the first that applies. The
 * candidate names it gathers are settled against the installed theme by FirstInTheme.
 */
#include "model/categories/CISCtgIconHelper.h"

#include "model/attributes/CVQISAttrBLOB.h"
#include "model/attributes/CVQISAttrWord.h"
#include "model/attributes/ISAttrFactory.h"
#include "model/attributes/ISAttributes.h"
#include "model/helpers/ISAttrHelpers.h"
#include "model/icons/CVQIconThemeI.h"
#include "model/origins/ISInfoOrigin.h"

#include "core/archive/VQArchive.h"
#include "core/drives/VQDriveHelpers.h"
#include "core/errors/VQError.h"

#include <utility>

namespace {

constexpr const wchar_t* kCategoriesAttr = L"SDACtg";
constexpr const wchar_t* kIconAttr = L"SDAIcon";
constexpr const wchar_t* kPathPartAttr = L"SDARPart";

// The first name the theme has; else the last one (the family's generic name).
std::wstring FirstInTheme(const std::vector<std::wstring>& names, const std::wstring& generic)
{
    // The generic name is returned without asking the theme, so a missing theme or an empty list
    // still gives a name.
    const CVQIconThemePtr theme = GetIconTheme();
    for (const std::wstring& name : names)
        if (theme && theme->HasIcon(name))
            return name;
    return generic;
}

} // namespace

CISCtgIconHelper::CISCtgIconHelper(CVQISPtr item) : m_item(std::move(item))
{
    VQVerifyNotNull(m_item);
}

void CISCtgIconHelper::SetCategories(const CVQISCtgColWeak& categories)
{
    std::vector<BYTE> buffer;
    std::size_t size = 0;
    SaveBufSerializable(categories, buffer, size);
    SetISAttribute(m_item,
                   CreateISAttribute(kCategoriesAttr, ISATTR_BLOB, buffer.data(), static_cast<std::uint32_t>(size)));
}

std::shared_ptr<CVQISCtgColWeak> CISCtgIconHelper::GetCategories()
{
    auto categories = std::make_shared<CVQISCtgColWeak>();
    CVQISAttributePtr attr;
    // An attribute that no group knows is an error, while a known one with a null value gives an
    // empty collection.
    VQVerify(m_item->GetAttribute(kCategoriesAttr, attr) && attr);
    if (attr->IsNull())
        return categories;
    std::shared_ptr<CVQISAttrBLOB> blob;
    VQVerify(AsISAttrBLOB(attr, blob));
    if (!m_ctgModule) {
        CVQCatModuleISPtr module = m_item->GetModule();
        if (module)
            m_ctgModule = module->GetCategoriesModule();
    }
    if (!m_ctgModule)
        return categories;
    // Has to precede the load: LoadFromBuf resolves the ids through this module and would keep
    // none of them without it.
    categories->SetCategoriesModule(m_ctgModule);
    // A value shorter than its header or than its stated length is not read at all.
    if (!LoadBufSerializable(*categories, blob->GetData(), blob->GetDataSize()))
        categories->Clear();
    return categories;
}

std::vector<std::wstring> CISCtgIconHelper::DriveIconNames(DWORD driveKind)
{
    // Each list ends in kGenericDriveIcon. For a DVD kind in a theme that has only
    // "drive-optical", FirstInTheme passes over the two "media-optical" names and takes
    // "drive-optical".
    switch (driveKind) {
    case 2:
        return {L"drive-removable-media", kGenericDriveIcon};
    case 3:
        return {kGenericDriveIcon};
    case 4:
        return {L"folder-remote", kGenericDriveIcon};
    case 5:
        return {L"media-optical", L"drive-optical", kGenericDriveIcon};
    case VQ_DRIVE_DVD:
    case VQ_DRIVE_DVDROM:
    case VQ_DRIVE_DVDR:
    case VQ_DRIVE_DVDRW:
    case VQ_DRIVE_DVDPRW:
    case VQ_DRIVE_DVDPR_DL:
        return {L"media-optical-dvd", L"media-optical", L"drive-optical", kGenericDriveIcon};
    case VQ_DRIVE_CD:
    case VQ_DRIVE_CDROM:
    case VQ_DRIVE_CDR:
    case VQ_DRIVE_CDRW:
        return {L"media-optical-cd", L"media-optical", L"drive-optical", kGenericDriveIcon};
    default:
        return {kGenericDriveIcon};
    }
}

std::vector<std::wstring> CISCtgIconHelper::OwnIconStandIns(WORD iconId)
{
    switch (iconId) {
    case 102: // folders and disc roots
    case 103: // virtual folders
        return {L"folder"};
    case 124: // web links
        return {L"text-html", L"applications-internet", L"text-x-generic"};
    case 127: // audio-CD tracks
        return {L"audio-x-generic"};
    case 128: // bookmark folders
        return {L"user-bookmarks", L"folder"};
    default:
        return {};
    }
}

SISIcon CISCtgIconHelper::GetIcon(int sizeKind)
{
    SISIcon icon;
    // The origin wins outright: the item's own icon number is not even read for such an item.
    if (HasISInfoOrigin(m_item)) {
        CVQInfOriginPtr origin;
        VQVerify(GetISInfoOrigin(m_item, origin) && origin);
        icon.themeName = FirstInTheme(DriveIconNames(origin->GetDriveKind()), kGenericDriveIcon);
        return icon;
    }
    CVQISAttributePtr attr;
    VQVerify(m_item->GetAttribute(kIconAttr, attr) && attr);
    std::shared_ptr<CVQISAttrWord> own;
    // A null value, a value that is not a word and the number 0 all go on to the file type below.
    if (!attr->IsNull() && AsISAttrWord(attr, own) && own->GetValue() != 0) {
        try {
            icon.image = LoadIconFromCommonRC(own->GetValue(), sizeKind == kSmallIcon ? 1 : 2);
        } catch (const CVQRCError&) {
            const std::vector<std::wstring> standIns = OwnIconStandIns(own->GetValue());
            // Besides passing the error on, this keeps standIns.back() below from being called on
            // an empty list.
            if (standIns.empty())
                throw;
            icon.themeName = FirstInTheme(standIns, standIns.back());
        }
        return icon;
    }
    std::wstring name;
    std::vector<std::wstring> names;
    if (FindISStringAttr(m_item, kPathPartAttr, name))
        names = GetIconTheme()->GetFileTypeIcons(name);
    // An item without a path part arrives here with an empty list and gets kGenericFileIcon.
    icon.themeName = FirstInTheme(names, kGenericFileIcon);
    return icon;
}
