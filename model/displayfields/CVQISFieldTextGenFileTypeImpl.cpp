/*
 * Leaves the text to the type-name lookup; the base class derives the value.
 */
#include "model/displayfields/CVQISFieldTextGenFileTypeImpl.h"

#include "model/collections/ISDriverLookups.h"

std::wstring CVQISFieldTextGenFileTypeImpl::GetText(const CVQISPtr& item) { return GetISTypeName(item); }
