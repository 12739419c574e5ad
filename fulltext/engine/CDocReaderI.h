#pragma once
// A document offered to an index: a list of fields, each with a name, a type hint and a
// kind that decides how the index keeps it.

#include "platform/win/Variant.h"

#include <cstdint>
#include <memory>
#include <string>

namespace RKIdx {

// Field kinds.
enum : std::int32_t {
    FIELD_STORED = 1,          // stored only
    FIELD_TERM_LOWER = 2,      // one lower-cased term, not stored
    FIELD_TERM_STORED = 3,     // one exact term, stored (keys such as "IS_ID")
    FIELD_TEXT = 6,            // analysed text, not stored
    FIELD_TEXT_OR_STREAM = 7,  // analysed text: a stream (not stored) or a stored text
};

struct SDocFieldInfo {
    std::wstring name;
    VARTYPE typeHint = VT_EMPTY; // informative only
    std::int32_t kind = 0;
};

class CDocReaderI {
public:
    virtual ~CDocReaderI() = default;
    virtual std::size_t GetFieldCount() = 0;
    // Null for an index out of range.
    virtual const SDocFieldInfo* GetFieldInfo(std::size_t index) = 0;
    // E_INVALIDARG for an index at or above the count; VT_NULL: the document has no such field.
    virtual HRESULT GetFieldValue(std::size_t index, VARIANT& value) = 0;
};

using CDocReaderPtr = std::shared_ptr<CDocReaderI>;

} // namespace RKIdx
