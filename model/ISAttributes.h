#pragma once
// Every attribute value class and the factory, for code that works with all of them.

#include "model/CVQISAttrBLOB.h"
#include "model/CVQISAttrBoolean.h"
#include "model/CVQISAttrByte.h"
#include "model/CVQISAttrDate.h"
#include "model/CVQISAttrDouble.h"
#include "model/CVQISAttrDword.h"
#include "model/CVQISAttrLong.h"
#include "model/CVQISAttrString.h"
#include "model/CVQISAttrUInt64.h"
#include "model/CVQISAttrWord.h"
#include "model/CVQISAttribute.h"
#include "model/ISAttrFactory.h"
