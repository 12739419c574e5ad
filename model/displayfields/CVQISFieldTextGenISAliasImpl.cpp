/*
 * Leaves the text to the display-name helper; the base class derives the value.
 */
#include "model/displayfields/CVQISFieldTextGenISAliasImpl.h"

#include "model/helpers/ISNameHelpers.h"

std::wstring CVQISFieldTextGenISAliasImpl::GetText(const CVQISPtr& item) { return GetISDisplayName(item); }
