#pragma once
// The reading side of one index.

#include "core/query/CResultI.h"
#include "fulltext/parser/CQueryTermModifierI.h"
#include "fulltext/parser/CSearchFieldInfoI.h"
#include "fulltext/query/CQueryI.h"
#include "platform/win/WinTypes.h"

#include <memory>

namespace RKIdx {

class CIdxSearcherI {
public:
    virtual ~CIdxSearcherI() = default;
    // S_OK with the hits; S_FALSE with an empty result when the text analysed to nothing;
    // 0x808C0066 for an index never written.
    virtual HRESULT Search(const RKGenSearch::CQueryPtr& query, CSearchFieldInfoI* fieldInfo,
                           const CQueryTermModifierPtr& modifier, RKGenSearch::CResultPtr& result) = 0;
    virtual HRESULT Close() = 0;
    virtual void Detach() = 0;
};

using CIdxSearcherPtr = std::shared_ptr<CIdxSearcherI>;

} // namespace RKIdx
