#include "fulltext/errors/IdxCodes.h"

namespace RKIdx {

HRESULT MapIndexErrorNumber(int number)
{
    if (number == -1)
        return IDX_E_UNKNOWN;
    if (number >= 1 && number <= 9)
        return static_cast<HRESULT>(0x808C0067u + static_cast<unsigned>(number));
    // 0x808C0071 is left out: too many clauses and the ones after it start at 0x808C0072.
    if (number >= 10 && number <= 13)
        return static_cast<HRESULT>(0x808C0068u + static_cast<unsigned>(number));
    return E_FAIL;
}

} // namespace RKIdx
