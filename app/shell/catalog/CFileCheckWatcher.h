#pragma once
// Damage that the check of the file on its worker finds after the open (SQLite's read of
// every page, and in a large file the item tree's and the search indexes' checks) is told as
// soon as it is found, while the user browses: when the catalogue holds no unsaved changes,
// the user is told what was found and offered the repair at once (the quick repair first,
// then the full one); with changes, the save question tells it and offers what keeps them.
// The answer is looked for every half second, never while a modal window is up (a scan or a
// question owns the catalogue then). GUI thread.

#include "app/shell/catalog/VQCatalogUI.h"

#include <memory>

namespace QBUI {

// Watches the catalogue's file check (started by the open) until it has answered, the
// catalogue is closed, or another one is open.
void WatchFileCheck(const SCatalogUIEnv& env, const std::shared_ptr<CVQCatalog>& catalog);

// What the watch does when the answer is in: the answer taken; when it holds saves and the
// catalogue is unmodified, the question (what was found, in words; Repair or Not Now) and,
// when answered Repair, the repair, with what it changed told. S_FALSE when there was nothing
// to tell or it was not the time (changes unsaved); the repair's result otherwise (S_FALSE as
// well when the user chose Not Now).
HRESULT TellFileCheckAnswer(const SCatalogUIEnv& env, const std::shared_ptr<CVQCatalog>& catalog);

// The question's button ids.
inline constexpr int kFoundDamageRepair = 1;
inline constexpr int kFoundDamageLater = 2;

} // namespace QBUI
