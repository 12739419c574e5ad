#pragma once
// The current resource manager: the one that matches the UI language the language switch
// installed (CLangManager): the module manager for the built-in language, the XML manager
// over the language's string table for any other.

#include "uifw/resources/CResourceManagerBase.h"

#include <memory>

std::shared_ptr<XTPExt::CResourceManagerBase> GetCurrentResourceManager();

// A string of the current UI language with the managers' fallback; false when none has it.
bool LoadUIString(UINT id, std::wstring& text);
