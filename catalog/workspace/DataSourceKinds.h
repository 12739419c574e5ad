#pragma once
// Where a data source keeps its data.

enum EDataSourceKind : int {
    kDSKindDatabase = 0, // tables of the catalogue database
    kDSKindStorage = 1,  // a storage inside the catalogue file
    kDSKindFolder = 2,   // a folder outside the catalogue file
};
