#pragma once
// The leaks of CLucene 2.3.3.4 that the full-text tests meet, for the leak checker:
// - a segment reader in IndexWriter::applyDeletes, when a document failed while it was inverted
//   (its text stream reported an error) and the writer flushes after;
// - the segment records it read when a reader or searcher fails to open a damaged index (the
//   repair path), reached through the two calls that open an index;
// - the list of a new segment's file names in IndexWriter::flush, when the storage refuses to
//   make one of the files.
// The library is built without frame pointers, so the leaks' stacks reach these names only with
// the slow unwinder. The definitions are weak: the test files that include this header may build
// into one executable.

extern "C" __attribute__((weak)) const char* __asan_default_options()
{
    return "fast_unwind_on_malloc=0";
}
extern "C" __attribute__((weak)) const char* __lsan_default_suppressions()
{
    return "leak:lucene::index::IndexWriter::applyDeletes\n"
           "leak:RKIdx::CIdxEngineLucene::OpenReader\n"
           "leak:RKIdx::CIdxSearcherLuceneImpl::Open\n"
           "leak:lucene::index::IndexWriter::flush\n";
}
