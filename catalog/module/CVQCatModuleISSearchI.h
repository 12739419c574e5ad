#pragma once
// The attribute-search module as its callers see it: a catalogue module that answers
// searches over every open full-text index of the catalogue.

#include "catalog/module/CVQCatModuleI.h"
#include "fulltext/parser/CQueryTermModifierI.h"
#include "fulltext/query/CQueryI.h"

#include <cstdint>
#include <vector>

// {CE8A81C2-2650-45A6-8D21-6C23870259C0}
inline constexpr GUID IID_CVQCatModuleISSearchI =
    qbwin::MakeGuid(0xCE8A81C2, 0x2650, 0x45A6, {0x8D, 0x21, 0x6C, 0x23, 0x87, 0x02, 0x59, 0xC0});
// {207F1B59-C966-4180-B931-F9D45B816912}: the same interface under its older id.
inline constexpr GUID IID_CVQCatModuleISSearchI_Old =
    qbwin::MakeGuid(0x207F1B59, 0xC966, 0x4180, {0xB9, 0x31, 0xF9, 0xD4, 0x5B, 0x81, 0x69, 0x12});

class CVQCatModuleISSearchI : public CVQCatModuleI {
public:
    // The ids of the items found, ascending and each once. An index that was never
    // written counts as one that found nothing.
    virtual HRESULT Search(const RKGenSearch::CQueryPtr& query, const RKIdx::CQueryTermModifierPtr& modifier,
                           std::vector<std::uint64_t>& ids) = 0;
};

using CVQCatModuleISSearchPtr = std::shared_ptr<CVQCatModuleISSearchI>;
