#pragma once
// An item's categories (kept in its "SDACtg" attribute in the collection's buffer form)
// and the icon shown for it.
//
// The icon, in this order:
//   1. an item with its own information origin (a disc entry): the drive icon of the
//      origin's drive kind, by freedesktop name;
//   2. else, when "SDAIcon" is set and not 0, the program's own icon of that number; for
//      the numbers the scan and the catalogue give (folders 102, virtual folders 103, web
//      links 124, audio-CD tracks 127, bookmark folders 128) the theme's icon of that kind
//      stands in when the program has no picture of its own;
//   3. else the icon of the file type of its "SDARPart" text taken as a file name.
// A themed name that the installed icon theme lacks gives way to a generic one of the same
// family, and in the end to a generic name the program always shows ("drive-harddisk",
// "text-x-generic"), never to nothing.

#include "model/categories/CVQISCtgColWeak.h"
#include "model/item/CVQISI.h"

#include "core/resources/VQResources.h"

#include <memory>
#include <string>
#include <vector>

struct SISIcon {
    // A freedesktop icon name (steps 1 and 3); empty when image is set.
    std::wstring themeName;
    // The program's own icon (step 2).
    std::shared_ptr<const SResImage> image;
};

class CISCtgIconHelper {
public:
    static constexpr int kSmallIcon = 1; // 16 pixels
    static constexpr int kLargeIcon = 2; // 32 pixels
    static constexpr const wchar_t* kGenericDriveIcon = L"drive-harddisk";
    static constexpr const wchar_t* kGenericFileIcon = L"text-x-generic";

    explicit CISCtgIconHelper(CVQISPtr item);

    // Writes the collection as the item's "SDACtg" (through SetAttribute, with its events
    // for a stored item); a change the catalogue refuses throws CVQError with its words.
    void SetCategories(const CVQISCtgColWeak& categories);
    // A new collection bound to the catalogue's categories module and read from "SDACtg";
    // empty when the value is null, when it is shorter than its header or its stated
    // length, or when no categories module can be reached. One of the item's groups must
    // know "SDACtg" (CVQError otherwise).
    std::shared_ptr<CVQISCtgColWeak> GetCategories();
    // sizeKind: kSmallIcon or kLargeIcon. A missing own icon without a stand-in raises
    // CVQRCError; an origin
    // that cannot be read, or an item whose groups do not know "SDAIcon", CVQError.
    SISIcon GetIcon(int sizeKind);

    // The freedesktop names of a drive kind's icon, most specific first.
    static std::vector<std::wstring> DriveIconNames(DWORD driveKind);
    // The freedesktop names that stand in for an own icon number, most specific first (the
    // last one the family's generic name); none for a number without a stand-in.
    static std::vector<std::wstring> OwnIconStandIns(WORD iconId);

private:
    CVQISPtr m_item;
    CVQCatModuleISCtgPtr m_ctgModule;
};
