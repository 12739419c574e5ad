#pragma once
// Offered by a result converter whose every result field comes from one stored
// single-term field: the searcher then reads that field for all hits from a per-reader
// cache instead of loading each hit's stored document.

#include <string>

namespace RKIdx {

class CCLSearchResCachedFieldI {
public:
    virtual ~CCLSearchResCachedFieldI() = default;
    // The index field to read; false when the converter needs whole documents.
    virtual bool GetOnlyResultField(std::wstring& field) = 0;
};

} // namespace RKIdx
