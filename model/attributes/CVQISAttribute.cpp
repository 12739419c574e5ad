/*
 * Fallback dispatch: a class without its own Accept is visited as CVQISAttribute.
 */
#include "model/attributes/CVQISAttribute.h"

bool CVQISAttribute::Accept(CVQISAttrVisitor& visitor)
{
    return visitor.GenericVisit(*this);
}
