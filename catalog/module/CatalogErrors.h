#pragma once
// Errors of the catalogue that carry one of its own messages.

#include "core/errors/VQError.h"

// The code with the message of that string id (the internal-error text when the string
// table lacks it).
CVQError MakeCatalogError(HRESULT code, UINT stringId);
// The catalogue in memory is no longer valid.
CVQError MakeNoLongerValidError(HRESULT code);
