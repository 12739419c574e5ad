#pragma once
// What an indexing module hands the search engine to open (or rebuild) its index.

#include "core/storage/CVQStorageI.h"

#include <cstdint>
#include <memory>
#include <string>

namespace RKIdx {

class CCLSearchResFieldsConvI;

// Index kinds of the modules.
enum : std::int32_t {
    IDX_KIND_ATTR_SEARCH = 0,
    IDX_KIND_FILE_CONTENTS = 1,
    IDX_KIND_NOTES = 2,
    IDX_KIND_PREVIEWS = 3,
};

struct SIndexOpenInfo {
    std::shared_ptr<CVQStorageI> storage;             // holds the index files
    std::shared_ptr<CCLSearchResFieldsConvI> converter;
    std::int32_t kind = 0;
    bool useCompoundFile = false;
    std::uint32_t maxFieldLength = 0; // 0 or above 2147483647: unlimited
    // Where the checksums of the index's files are kept: the record file sumsName in
    // sumsStorage, outside the index's own storage. Null: no checksums are kept.
    std::shared_ptr<CVQStorageI> sumsStorage;
    std::wstring sumsName;
};

} // namespace RKIdx
