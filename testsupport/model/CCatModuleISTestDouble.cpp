#include "testsupport/model/CCatModuleISTestDouble.h"

void CCatModuleISTestDouble::SetISDirty(ULONGLONG id, UINT changes)
{
    marks.push_back({id, changes});
    dirty[id] |= changes;
}
