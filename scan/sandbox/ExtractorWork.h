#pragma once
// The work of an extractor, done in the calling process: one request and the open file it
// names, answered with its reply. The extractor process runs this on every request it gets;
// tests and fuzz targets call it directly.
//
// A request that is not understood (unknown kind, wrong options) is answered as a failure
// with E_INVALIDARG; a decoder that fails answers its own failure, with its description.

#include "scan/sandbox/ExtractorProtocol.h"

namespace VQScan::Extractor {

SMessage PerformRequest(const SMessage& request, int fd);

// Requests as the program makes them.
SMessage MakeAudioTagsRequest(const std::wstring& fileName);
SMessage MakeImageInfoRequest(int format);
SMessage MakeImageThumbnailRequest(int format, int boxWidth, int boxHeight);
SMessage MakePdfTextRequest();
SMessage MakeMediaStreamsRequest();
SMessage MakeChmListingRequest();
SMessage MakeMediaFrameRequest(double seconds, int width, int height);
SMessage MakeMediaFramesRequest(const std::vector<double>& seconds, int width, int height);

} // namespace VQScan::Extractor
