#pragma once
// The display fields of the program, registered once at start-up: the attribute fields
// first, then the computed ones. A missing title text raises a CVQError naming it.

class CVQISPropDispInfoStorage;

// Display field numbers (there is no field 13).
enum EVQDisplayField : int {
    kFieldAlias = 1,
    kFieldFileType = 2,
    kFieldFileSize = 3,
    kFieldModDate = 4,
    kFieldCategories = 5,
    kFieldDescription = 6,
    kFieldWebLink = 7,
    kFieldArtist = 8,
    kFieldAlbum = 9,
    kFieldTitle = 10,
    kFieldCatalogPath = 11,
    kFieldCatalogFolder = 12,
    kFieldMediumPath = 14,
    kFieldMediumFolder = 15,
    kFieldMusicYear = 16,
    kFieldGenre = 17,
    kFieldBitRate = 18,
    kFieldMediaLength = 19,
    kFieldPictureSize = 20,
    kFieldBitsPerPixel = 21,
    kFieldSourceDisc = 22,
    kFieldSourceLabel = 23,
};

void RegisterDisplayFields(CVQISPropDispInfoStorage& storage);
// The same into the storage of the core tables (their members must exist).
void RegisterDisplayFields();
