#pragma once
// The physical path of an item: its origin's root path followed by the path parts
// ("SDARPart") of the items from the origin owner down to the item, joined by the
// accessor's separator ('/' on disk). Catalogues and imports come from outside, so a
// path part that could lead out of the origin's root ("." , "..", one holding a
// separator, an absolute one) makes the path fail instead.

#include "model/access/CAccessorI.h"
#include "model/item/CVQISI.h"

#include <string>
#include <string_view>

// S_OK with the path (and the accessor when asked); E_FAIL when the accessor has no
// separator (virtual items); the code of a CVQError otherwise (a refused path part, a
// damaged chain, a missing origin: E_FAIL). path is untouched on failure.
HRESULT GetISPhysicalPath(const CVQISPtr& item, VQAcc::CAccessorPtr* accessor, std::wstring& path);
// GetISPhysicalPath, then E_FAIL unless the accessor reaches a direct medium (path may
// then hold the physical path); the accessor is handed out only on success.
HRESULT GetISPhysicalPathChecked(const CVQISPtr& item, VQAcc::CAccessorPtr* accessor, std::wstring& path);

// A path part that stays inside the folder that holds it.
bool IsSafePathPart(std::wstring_view part, std::wstring_view separator);
