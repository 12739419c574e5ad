#pragma once
// Closing the search engine's index writers, readers and searchers before the catalogue
// file is committed, compacted or closed.

// Called by an indexing module before it opens its first index: from then on every flush
// reaches the engine. Before that there is nothing to close, and the engine (which needs
// the language resources) is not made for nothing.
void NoteSearchIndexesInUse();
// Throws CVQError when an index could not be written.
void FlushSearchIndexes();
