#pragma once
// Reading a whole index once, as a check that the index library survives it.

#include <CLucene.h>

namespace RKIdx {

// Opens the index in the directory and reads every part of it: each stored document, each
// term with the documents and positions it occurs in, the norms of each field. Throws what
// the library throws.
void ReadIndexThrough(lucene::store::Directory* directory);

} // namespace RKIdx
