#pragma once
// The double-dispatch interface through which attribute values are turned into
// texts, VARIANTs and tagged values. A visitor implements one Visit per class of the
// list below; a visit that has nothing to do for a class returns false. Visitors that
// handle only some classes derive from CVQISAttrDefaultVisitor.

#include <loki/Typelist.h>
#include <loki/TypelistMacros.h>
#include <loki/Visitor.h>

class CVQISAttribute;
class CVQISAttrString;
class CVQISAttrLong;
class CVQISAttrDate;
class CVQISAttrDouble;
class CVQISAttrByte;
class CVQISAttrWord;
class CVQISAttrDword;
class CVQISAttrUInt64;
class CVQISAttrBoolean;
class CVQISAttrBLOB;

using ISAttrClassList = LOKI_TYPELIST_11(CVQISAttribute, CVQISAttrString, CVQISAttrLong, CVQISAttrDate,
                                         CVQISAttrDouble, CVQISAttrByte, CVQISAttrWord, CVQISAttrDword,
                                         CVQISAttrUInt64, CVQISAttrBoolean, CVQISAttrBLOB);

using CVQISAttrVisitor = Loki::CyclicVisitor<bool, ISAttrClassList>;
