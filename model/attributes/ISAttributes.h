#pragma once
// Every attribute value class and the factory, for code that works with all of them.

#include "model/attributes/CVQISAttrBLOB.h"
#include "model/attributes/CVQISAttrBoolean.h"
#include "model/attributes/CVQISAttrByte.h"
#include "model/attributes/CVQISAttrDate.h"
#include "model/attributes/CVQISAttrDouble.h"
#include "model/attributes/CVQISAttrDword.h"
#include "model/attributes/CVQISAttrLong.h"
#include "model/attributes/CVQISAttrString.h"
#include "model/attributes/CVQISAttrUInt64.h"
#include "model/attributes/CVQISAttrWord.h"
#include "model/attributes/CVQISAttribute.h"
#include "model/attributes/ISAttrFactory.h"
