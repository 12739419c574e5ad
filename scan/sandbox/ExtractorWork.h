#pragma once
// The work of an extractor, done in the calling process: one request and the open file it
// names, answered with its reply. The extractor process runs this on every request it gets;
// tests and fuzz targets call it directly.
//
// A request that is not understood (unknown kind, wrong options) is answered as a failure
// with E_INVALIDARG; a decoder that fails answers its own failure, with its description. A
// decoder whose allocation fails answers E_OUTOFMEMORY: in the extractor that is its memory
// limit, which the program takes for a stopped reader (CExtractorPool).

#include "scan/sandbox/ExtractorProtocol.h"

#include <functional>

namespace VQScan::Extractor {

SMessage PerformRequest(const SMessage& request, int fd);
// Runs work as every request is run: with the last-error object forgotten first, and a thrown
// CVQError answered as a failure with its code and description (a lack of memory as
// E_OUTOFMEMORY). The test build of the extractor runs its own requests through it too.
SMessage PerformGuarded(const std::function<SMessage()>& work);

// Requests as the program makes them.
SMessage MakeAudioTagsRequest(const std::wstring& fileName);
SMessage MakeImageInfoRequest(int format);
SMessage MakeImageThumbnailRequest(int format, int boxWidth, int boxHeight);
SMessage MakePdfTextRequest();
SMessage MakeHtmlTextRequest();
SMessage MakeMediaStreamsRequest();
SMessage MakeChmListingRequest();
SMessage MakeMediaFrameRequest(double seconds, int width, int height);
SMessage MakeMediaFramesRequest(const std::vector<double>& seconds, int width, int height);

} // namespace VQScan::Extractor
