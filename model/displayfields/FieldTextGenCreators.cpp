/*
 * Each function here makes a new generator and hands it out as the interface pointer, so callers
 * need none of the implementation headers. Nothing is cached or shared between calls, and
 * arguments go to the constructors unchecked and unchanged.
 */
#include "model/displayfields/FieldTextGenCreators.h"

#include "model/displayfields/CVQISFieldTextGenCatLocationImpl.h"
#include "model/displayfields/CVQISFieldTextGenFileSizeFmtImpl.h"
#include "model/displayfields/CVQISFieldTextGenFileTypeImpl.h"
#include "model/displayfields/CVQISFieldTextGenFmtImpl.h"
#include "model/displayfields/CVQISFieldTextGenHyperLinkImpl.h"
#include "model/displayfields/CVQISFieldTextGenISAliasImpl.h"
#include "model/displayfields/CVQISFieldTextGenISCtgImpl.h"
#include "model/displayfields/CVQISFieldTextGenMediaLenImpl.h"
#include "model/displayfields/CVQISFieldTextGenMusYearImpl.h"
#include "model/displayfields/CVQISFieldTextGenOrigDiscImpl.h"
#include "model/displayfields/CVQISFieldTextGenOrigLocationImpl.h"
#include "model/displayfields/CVQISFieldTextGenPicSizeImpl.h"

// The attribute name is given once, at construction, so a field showing another attribute needs a
// generator of its own. A failed allocation leaves as an exception, not as a null pointer.
CVQISFieldTextGenPtr CreateFieldTextGenFmt(const std::wstring& attrName)
{
    return std::make_shared<CVQISFieldTextGenFmtImpl>(attrName);
}
CVQISFieldTextGenPtr CreateFieldTextGenMusYear() { return std::make_shared<CVQISFieldTextGenMusYearImpl>(); }
CVQISFieldTextGenPtr CreateFieldTextGenISAlias() { return std::make_shared<CVQISFieldTextGenISAliasImpl>(); }
CVQISFieldTextGenPtr CreateFieldTextGenISCtg() { return std::make_shared<CVQISFieldTextGenISCtgImpl>(); }
// The flag stays a DWORD all the way; it is not reduced to 0 or 1 here.
CVQISFieldTextGenPtr CreateFieldTextGenCatLocation(DWORD folder)
{
    return std::make_shared<CVQISFieldTextGenCatLocationImpl>(folder);
}
// Same signature as CreateFieldTextGenCatLocation but another class behind it, so exchanging the
// two still compiles.
CVQISFieldTextGenPtr CreateFieldTextGenOrigLocation(DWORD folder)
{
    return std::make_shared<CVQISFieldTextGenOrigLocationImpl>(folder);
}
// The argument here is the owner flag, not the folder flag; both are plain DWORDs, so the compiler
// cannot catch a mix-up.
CVQISFieldTextGenPtr CreateFieldTextGenOrigDisc(DWORD owner)
{
    return std::make_shared<CVQISFieldTextGenOrigDiscImpl>(owner);
}
CVQISFieldTextGenPtr CreateFieldTextGenHyperLink() { return std::make_shared<CVQISFieldTextGenHyperLinkImpl>(); }
CVQISFieldTextGenPtr CreateFieldTextGenFileType() { return std::make_shared<CVQISFieldTextGenFileTypeImpl>(); }
CVQISFieldTextGenPtr CreateFieldTextGenFileSizeFmt() { return std::make_shared<CVQISFieldTextGenFileSizeFmtImpl>(); }
CVQISFieldTextGenPtr CreateFieldTextGenPicSize() { return std::make_shared<CVQISFieldTextGenPicSizeImpl>(); }
CVQISFieldTextGenPtr CreateFieldTextGenMediaLen() { return std::make_shared<CVQISFieldTextGenMediaLenImpl>(); }
