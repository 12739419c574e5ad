#pragma once
// The file name a document-reader factory or a preview creator chooses a scanned item by:
// the last component of the item's full path.

#include "model/coreobjects/CScanItemSourceI.h"

#include <string>
#include <string_view>

// The name and extension after the last separator ('/' or '\') of a path.
std::wstring BareFileName(std::wstring_view path);

// BareFileName of the item's full path. An item's path part ("SDARPart") is the last
// component of that path (a part that holds a separator gives no path at all), so the full
// path, which an archive's member finds through its parents in the catalogue, is made only
// for an item without a part (a medium's root). Fails as GetFullPath fails for that item.
HRESULT GetScanItemFileName(const CScanItemSourceI& source, std::wstring& name);
