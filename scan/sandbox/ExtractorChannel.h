#pragma once
// The channel between the program and one extractor: a connected pair of local stream
// sockets (a pipe that can carry an open file along with the bytes). Frames go as written by
// ExtractorProtocol.h; a request's file travels with the first byte of its frame.

#include "platform/win/WinTypes.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace VQScan::Extractor {

// Writes the whole frame; fd (when not -1) goes with its first byte. E_FAIL (errno kept) when
// the other end is gone or writing fails; never raises SIGPIPE.
HRESULT SendFrame(int socket, std::string_view frame, int fd = -1);

// Reads up to size bytes; answers the count (0 at the end of the stream, -1 on an error).
// A file that arrives with them is kept in fd when fd is -1, else closed (one file per
// request). Every received descriptor is close-on-exec.
long ReceiveSome(int socket, std::uint8_t* buffer, std::size_t size, int& fd);

} // namespace VQScan::Extractor
