#pragma once
// What the search commands need of a search-results view: the found items to show. The
// real results view answers it by its interface id; until it exists, the search commands
// reach results views only through the seam of their environment (SSearchUIEnv).

#include "model/item/SISKey.h"
#include "uifw/views/CAppViewI.h"

#include <memory>

namespace QBUI {

class CSearchResultsViewI {
public:
    // {7D331C2A-4FB9-41B6-97E8-E6DADBF7C99B}
    static constexpr GUID GetIID()
    {
        return qbwin::MakeGuid(0x7D331C2A, 0x4FB9, 0x41B6, {0x97, 0xE8, 0xE6, 0xDA, 0xDB, 0xF7, 0xC9, 0x9B});
    }

    virtual ~CSearchResultsViewI() = default;
    // Replaces what the view shows by the items of the keys, in their order.
    virtual void ShowResults(const SISKeyArray& keys) = 0;
};

using CSearchResultsViewPtr = std::shared_ptr<CSearchResultsViewI>;

} // namespace QBUI
