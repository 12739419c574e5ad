#pragma once
// The text generators of the display fields, for the field registration, the report
// fields and the tooltips. Flags as the generators take them: folder (the folder holding
// the item instead of the item) and owner (the disc entry's name instead of the label).

#include "model/displayfields/CVQISFieldTextGenI.h"

#include <string>

CVQISFieldTextGenPtr CreateFieldTextGenFmt(const std::wstring& attrName);
CVQISFieldTextGenPtr CreateFieldTextGenMusYear();
CVQISFieldTextGenPtr CreateFieldTextGenISAlias();
CVQISFieldTextGenPtr CreateFieldTextGenISCtg();
CVQISFieldTextGenPtr CreateFieldTextGenCatLocation(DWORD folder);
CVQISFieldTextGenPtr CreateFieldTextGenOrigLocation(DWORD folder);
CVQISFieldTextGenPtr CreateFieldTextGenOrigDisc(DWORD owner);
CVQISFieldTextGenPtr CreateFieldTextGenHyperLink();
CVQISFieldTextGenPtr CreateFieldTextGenFileType();
CVQISFieldTextGenPtr CreateFieldTextGenFileSizeFmt();
CVQISFieldTextGenPtr CreateFieldTextGenPicSize();
CVQISFieldTextGenPtr CreateFieldTextGenMediaLen();
