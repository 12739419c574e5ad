#pragma once
// The result field of every document of one open reader, read from the index terms of the
// converter's only result field and converted once per term. A search then takes each hit's
// value from an array: no text, no conversion and no allocation per hit. Only 64-bit integer
// values of one result field are kept this way (the item id); any other converter output
// makes the cache unusable and the searcher converts per hit.

#include "model/searchconv/CCLSearchResFieldsConvI.h"

#include <CLucene.h>

#include <cstdint>
#include <string>
#include <vector>

namespace RKIdx {

class CCLResultIdCache {
public:
    // Reads every term of the field through the reader. False, and the cache left empty,
    // when the converter answered for a term with another value kind or another result
    // field than for the ones before. A document with several terms takes the last in term
    // order; a term the converter refuses leaves its documents without a value. Library
    // errors are thrown.
    bool Build(lucene::index::IndexReader& reader, const std::wstring& field, CCLSearchResFieldsConvI& converter);
    void Clear();

    // The converted value of the document; false when it has none.
    bool Find(std::int32_t doc, std::int32_t& resultField, std::int64_t& value) const
    {
        if (doc < 0 || static_cast<std::size_t>(doc) >= m_present.size() || !m_present[doc])
            return false;
        resultField = m_resultField;
        value = m_values[doc];
        return true;
    }

private:
    std::vector<std::int64_t> m_values;
    std::vector<bool> m_present;
    std::int32_t m_resultField = 0;
};

} // namespace RKIdx
