#pragma once
// Deleting a disk folder with everything below it.

#include <string>

// Deletes the folder and everything below it, depth first; the first failure stops the
// work (false). Symbolic links are removed themselves, never followed, so a link inside
// the tree cannot make the deletion reach outside it; a link given as the folder is
// removed as a link. Read-only folders inside the tree are made writable first.
bool DeleteFolderTree(const std::wstring& folder);
