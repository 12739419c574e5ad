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

inline constexpr const char* kDataTypesURI = "urn:schemas-microsoft-com:datatypes";
inline constexpr const char* kDataTypeBase64 = "bin.base64";
inline constexpr const char* kTrue = "true";

// The item attribute holding an item's categories (their ids in buffer form).
inline constexpr const wchar_t* kCategoriesAttr = L"SDACtg";

inline constexpr const GUID& kItemsModule = GUID_CM_ISBase;
inline constexpr const GUID& kCategoriesModule = GUID_CM_ISCtg;

} // namespace VQCatXML
