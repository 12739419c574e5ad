#pragma once
// The web-link list files the web-link import reads: one link a line, the address and a
// description after it.

#include "core/files/CVQFileI.h"
#include "platform/win/WinTypes.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

// (address, description) of every line of the file that holds a web address, the file
// read as text of the default encoding; S_OK, or the failing read's code.
HRESULT ReadLinkListFile(const std::shared_ptr<CVQFileI>& file, std::vector<std::pair<std::wstring, std::wstring>>& links);
