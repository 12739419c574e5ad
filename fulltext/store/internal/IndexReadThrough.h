#pragma once
// Reading a whole index once, as a check that the index library survives it and that what it
// reads agrees with itself; done in the index-check helper process (quillbrook-indexcheck)
// for an index that no checksum of this installation vouches for.

#include "platform/win/WinTypes.h"

#include <CLucene.h>

#include <cstddef>
#include <string>

namespace RKIdx {

// Opens the index in the directory and reads every part of it the program's searches reach:
// each stored document, the norms of each field, each term (in order, with the count of its
// documents as the terms index and the terms dictionary both tell it), each document and
// position of each term (in order, within the index's documents), the skips over the
// documents of frequent terms, and look-ups of terms in reverse order and of terms not in
// the index. Answers what disagrees, empty when nothing does. Throws what the library
// throws.
std::string ReadIndexThrough(lucene::store::Directory* directory);

// The files handed to the helper, one stream: "QBIX", the count of files (32-bit), per file
// its UTF-8 name (16-bit length first) and its bytes (64-bit length first); little-endian.
inline constexpr char kIndexBundleMagic[4] = {'Q', 'B', 'I', 'X'};
inline constexpr std::size_t kMaxIndexBundleName = 255;
inline constexpr std::size_t kMaxIndexBundleFiles = 100000;

// The bundle's head and one file's head, to be followed by its bytes.
std::string IndexBundleHead(std::size_t files);
std::string IndexBundleFileHead(const std::string& utf8Name, std::uint64_t size);

// Reads a bundle into the directory: false, with why, for bytes that are no bundle (counts
// and lengths beyond what is there, names too long or empty).
bool ReadIndexBundle(const BYTE* data, std::size_t size, lucene::store::Directory& directory, std::string& why);

} // namespace RKIdx
