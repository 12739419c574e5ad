#pragma once
// A container's own bytes in the view manager's layout block: a 32-bit count, then the
// bytes. Reading grows the buffer with what actually arrives, never to what the count
// claims up front.

#include "core/archive/CVQCADataReadI.h"
#include "core/archive/CVQCADataWriteI.h"

#include <cstddef>
#include <vector>

// More than any container needs; a larger count is a damaged block.
inline constexpr DWORD kMaxLayoutBytes = 16u << 20;

// Throws CVQBadArchiveError when the output fails or size exceeds kMaxLayoutBytes.
void WriteLayoutBytes(CVQCADataWriteI& out, const void* data, std::size_t size);
// Throws CVQBadArchiveError for a count above kMaxLayoutBytes or bytes missing.
std::vector<BYTE> ReadLayoutBytes(CVQCADataReadI& in);
