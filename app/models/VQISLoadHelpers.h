#pragma once
// Reading items of the open catalogue (the catalogue model's) by key. Without an open
// catalogue, or without a catalogue model in the application's list, reads answer
// E_UNEXPECTED.

#include "model/collections/CVQISColEx.h"
#include "model/item/CVQISI.h"
#include "model/item/SISKey.h"

#include <memory>

class CVQCatalog;

// The catalogue model's open catalogue; empty when none.
std::shared_ptr<CVQCatalog> GetOpenCatalog();
// Reads the item of the key through the open catalogue's item module; the read's HRESULT.
HRESULT LoadISByRef(const SISKey& key, CVQISPtr& item);
// The items of the keys in key order; a failing read throws CVQError with the read's code
// and the description left in the last-error object.
CVQISColExPtr KeysToISColEx(const SISKeyArray& keys);
// E_FAIL for no keys. Otherwise reads the items in key order; the first failing read's code
// is returned and nothing handed out; on success the collection is handed out and the last
// read's code returned.
HRESULT CreateISColFromRefs(const SISKeyArray& keys, CVQISColExPtr& items);
