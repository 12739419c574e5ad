/*
 * Fills the storage with the display fields. Those that show a single attribute come from a table
 * and get titles and comparers from the attribute's registration; the rest are registered one by
 * one with their own generator and resource strings. The overload without a parameter works on the
 * core tables' storage, so CreateMembers must have run before it.
 */
#include "model/displayfields/DisplayFieldRegistration.h"

#include "model/displayfields/CVQCoreTables.h"
#include "model/displayfields/CVQISFieldCompareFileTypeImpl.h"
#include "model/displayfields/CVQISFieldCompareNumAttrImpl.h"
#include "model/displayfields/CVQISPropDispInfoStorage.h"
#include "model/displayfields/FieldTextGenCreators.h"

#include "core/errors/VQError.h"

namespace {

struct SAttrField {
    int id;
    const wchar_t* attr;
};

// An attribute belongs here when its registered name, description and type are enough to make the
// column; anything needing its own generator or comparer is registered below.
constexpr SAttrField kAttrFields[] = {
    {kFieldFileSize, L"FileSize"}, {kFieldModDate, L"ModDate"}, {kFieldDescription, L"SDADesc"},
    {kFieldWebLink, L"WLnkURL"},   {kFieldArtist, L"MpArt"},    {kFieldAlbum, L"MpAlb"},
    {kFieldTitle, L"MpTitle"},     {kFieldGenre, L"MpGnr"},     {kFieldBitRate, L"MpBtr"},
    {kFieldBitsPerPixel, L"ImgBPP"},
};

} // namespace

void RegisterDisplayFields(CVQISPropDispInfoStorage& storage)
{
    // An attribute that is not registered costs only its own field, and the loop goes on.
    for (const SAttrField& field : kAttrFields)
        storage.RegisterAttrField(field.id, field.attr);

    // The last two numbers are the title and description strings, 0 meaning no description. A
    // missing string raises an error that ends the registration, so the fields after it are not
    // added.
    storage.RegisterField(kFieldAlias, CreateFieldTextGenISAlias(), true, 5061, 0);
    // Needs its own comparer because the column shows the type text while the order follows the
    // extension.
    storage.RegisterFieldCmp(kFieldFileType, CreateFieldTextGenFileType(),
                             std::make_shared<CVQISFieldCompareFileTypeImpl>(), 5062, 0);
    // Compared by value, since the year is a number and the comparer for texts would treat all
    // years as equal.
    storage.RegisterField(kFieldMusicYear, CreateFieldTextGenMusYear(), false, 337, 338);
    storage.RegisterField(kFieldCategories, CreateFieldTextGenISCtg(), true, 5065, 0);
    // The generator's argument is the folder flag: 0 gives the full path, 1 the folder holding the
    // item. The medium fields below use it the same way.
    storage.RegisterField(kFieldCatalogPath, CreateFieldTextGenCatLocation(0), true, 5072, 0);
    storage.RegisterField(kFieldCatalogFolder, CreateFieldTextGenCatLocation(1), true, 5073, 0);
    storage.RegisterField(kFieldMediumPath, CreateFieldTextGenOrigLocation(0), true, 5074, 0);
    storage.RegisterField(kFieldMediumFolder, CreateFieldTextGenOrigLocation(1), true, 5075, 0);
    storage.RegisterField(kFieldPictureSize, CreateFieldTextGenPicSize(), true, 5080, 0);
    // Media lengths order by their durations, not by their texts ("1:00:00" after "59:59").
    storage.RegisterFieldCmp(kFieldMediaLength, CreateFieldTextGenMediaLen(),
                             std::make_shared<CVQISFieldCompareNumAttrImpl>(std::vector<std::wstring>{L"MpLen", L"VidLen"}),
                             5079, 0);
    // Here the flag chooses between the name of the origin's owner (1) and the volume label (0).
    storage.RegisterField(kFieldSourceDisc, CreateFieldTextGenOrigDisc(1), true, 5117, 0);
    storage.RegisterField(kFieldSourceLabel, CreateFieldTextGenOrigDisc(0), true, 5118, 0);
}

void RegisterDisplayFields()
{
    const auto& storage = GetCoreTables().GetDispInfoStorage();
    // The storage is null until the core tables' members exist, and it is dereferenced next.
    VQVerifyNotNull(storage);
    RegisterDisplayFields(*storage);
}
