/*
 * Gives each class in the visitor list a body that returns false and leaves the attribute
 * untouched, so a derived visitor is concrete whichever overloads it overrides.
 */
#include "model/attributes/CVQISAttrDefaultVisitor.h"

// Reached through CVQISAttribute::Accept, when a class does not override Accept itself.
bool CVQISAttrDefaultVisitor::Visit(CVQISAttribute&) { return false; }
bool CVQISAttrDefaultVisitor::Visit(CVQISAttrString&) { return false; }
bool CVQISAttrDefaultVisitor::Visit(CVQISAttrLong&) { return false; }
bool CVQISAttrDefaultVisitor::Visit(CVQISAttrDate&) { return false; }
bool CVQISAttrDefaultVisitor::Visit(CVQISAttrDouble&) { return false; }
bool CVQISAttrDefaultVisitor::Visit(CVQISAttrByte&) { return false; }
bool CVQISAttrDefaultVisitor::Visit(CVQISAttrWord&) { return false; }
bool CVQISAttrDefaultVisitor::Visit(CVQISAttrDword&) { return false; }
bool CVQISAttrDefaultVisitor::Visit(CVQISAttrUInt64&) { return false; }
bool CVQISAttrDefaultVisitor::Visit(CVQISAttrBoolean&) { return false; }
bool CVQISAttrDefaultVisitor::Visit(CVQISAttrBLOB&) { return false; }
