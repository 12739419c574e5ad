#pragma once
// Closing the search engine's index writers, readers and searchers before the catalogue
// file is committed, compacted or closed.

// Until the full-text engine exists there is no index to close, and this does nothing;
// that engine's flush is called from here once it is built.
void FlushSearchIndexes();
