#pragma once
// The catalogue exchange file: element and attribute names, and the modules it carries.
//
//   catalog (eng_ver, xmlns:dt)
//     catmodule (module_id, module_ver)      the categories module
//       categories
//         category (text, id) ...            nested as the category tree
//     catmodule (module_id, module_ver)      the items module
//       is_data
//         is (id, id_parent[, acc_code]) ... flat: the root item first, then breadth-first
//           is_ispd
//             ispd (ispd_code, ispd_ver) ...
//           is_attributes
//             isattr (name, null="true" | dt:dt="bin.base64" with the value's bytes) ...
//     catmodule (module_id, module_ver)      the bookmark-folders module, when it has folders
//       is_data                              the folders' items, as above (their root first)
//       bookmarks
//         bookmark (id_folder, id_is) ...    an item in a folder, both by their "is" ids
//     catmodule (module_id, module_ver)      the notes module, when there are notes
//       is_notes
//         note (id_is, dt:dt="bin.base64" with the note's text in UTF-8) ...
//
// The last two sections came later: a reader that does not know them skips them by their
// module id, and a file without them reads as before.

#include "catalog/module/CatalogGuids.h"

namespace VQCatXML {

inline constexpr const char* kElemCatalog = "catalog";
inline constexpr const char* kElemCatModule = "catmodule";
inline constexpr const char* kElemCategories = "categories";
inline constexpr const char* kElemCategory = "category";
inline constexpr const char* kElemISData = "is_data";
inline constexpr const char* kElemIS = "is";
inline constexpr const char* kElemISPDs = "is_ispd";
inline constexpr const char* kElemISPD = "ispd";
inline constexpr const char* kElemAttributes = "is_attributes";
inline constexpr const char* kElemAttr = "isattr";
inline constexpr const char* kElemBookmarks = "bookmarks";
inline constexpr const char* kElemBookmark = "bookmark";
inline constexpr const char* kElemNotes = "is_notes";
inline constexpr const char* kElemNote = "note";

inline constexpr const char* kAttrEngVer = "eng_ver";
inline constexpr const char* kAttrDTNamespace = "xmlns:dt";
inline constexpr const char* kAttrModuleID = "module_id";
inline constexpr const char* kAttrModuleVer = "module_ver";
inline constexpr const char* kAttrText = "text";
inline constexpr const char* kAttrID = "id";
inline constexpr const char* kAttrIDParent = "id_parent";
inline constexpr const char* kAttrAccCode = "acc_code";
inline constexpr const char* kAttrISPDCode = "ispd_code";
inline constexpr const char* kAttrISPDVer = "ispd_ver";
inline constexpr const char* kAttrName = "name";
inline constexpr const char* kAttrNull = "null";
inline constexpr const char* kAttrDataType = "dt:dt";
inline constexpr const char* kAttrIDFolder = "id_folder";
inline constexpr const char* kAttrIDIS = "id_is";

inline constexpr const char* kDataTypesURI = "urn:schemas-microsoft-com:datatypes";
inline constexpr const char* kDataTypeBase64 = "bin.base64";
inline constexpr const char* kTrue = "true";

// The item attribute holding an item's categories (their ids in buffer form).
inline constexpr const wchar_t* kCategoriesAttr = L"SDACtg";

inline constexpr const GUID& kItemsModule = GUID_CM_ISBase;
inline constexpr const GUID& kCategoriesModule = GUID_CM_ISCtg;
inline constexpr const GUID& kBookmarksModule = GUID_CM_ISBkmFolders;
inline constexpr const GUID& kNotesModule = GUID_CM_ISNotes;

} // namespace VQCatXML
