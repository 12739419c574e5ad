#pragma once
// Turns stored index fields into numbered result fields, and builds the key terms by
// which documents are deleted.

#include "database/interfaces/CResultI.h"
#include "fulltext/query/CQueryI.h"
#include "platform/win/WinTypes.h"

#include <cstdint>
#include <memory>
#include <string>

namespace RKIdx {

class CCLSearchResFieldsConvI {
public:
    virtual ~CCLSearchResFieldsConvI() = default;
    virtual std::wstring GetSchemaName() = 0;
    // S_OK when the field belongs to a result row; 0x808C0065 when not handled here.
    virtual HRESULT ConvertField(const std::wstring& field, const std::wstring& storedText, std::int32_t& resultId,
                                 RKGenSearch::Value& value) = 0;
    // S_OK with the term of (term kind, key); 0x808C0065 for a term kind not handled here.
    virtual HRESULT MakeTerm(std::int32_t termKind, const RKGenSearch::CTaggedValue& key, std::wstring& field,
                             std::wstring& text) = 0;
    // When every result field comes from one stored single-term field, its name: hits are
    // then read from a per-reader cache of that field instead of from stored documents.
    virtual bool GetOnlyResultField(std::wstring& /*field*/) { return false; }
};

using CCLSearchResFieldsConvPtr = std::shared_ptr<CCLSearchResFieldsConvI>;

// Term kind 1: the item id.
constexpr std::int32_t TERM_KIND_ITEM_ID = 1;

} // namespace RKIdx
