#pragma once
// What each kind of extractor work answers, as the values of a reply, and the checks the
// program makes on them: the count and type of every value, and numbers within the range of
// the field they fill. A reply that fails a check is refused with VQ_E_EXTRACTOR_REPLY.

#include "scan/audiotags/SMp3Info.h"
#include "scan/imaging/RKFreeImage.h"
#include "scan/imaging/ImageThumbnail.h"
#include "scan/video/CMediaFileDecoder.h"

#include "database/archives/ChmListing.h"
#include "scan/sandbox/ExtractorProtocol.h"

#include <string>
#include <string_view>
#include <vector>

namespace VQScan::Extractor {

// A failed reply: the code and, when it is not empty, the description (cut at a character to
// at most kMaxFailureTextBytes of UTF-8).
SMessage MakeFailedReply(HRESULT hr, std::wstring_view description = {});
// S_OK for a reply that says the work was done. For a failed one its HRESULT (a failing code),
// stored as the last error with the reply's description (empty when it has none, so that no
// earlier text is taken for it); VQ_E_EXTRACTOR_REPLY for a failure without a failing code or
// with anything but one text after it, one over kMaxFailureTextBytes, and for any other code.
HRESULT ReplyResult(const SMessage& reply);

SMessage MakeAudioTagsReply(const SMp3Info& info);
HRESULT ReadAudioTagsReply(const SMessage& reply, SMp3Info& info);

SMessage MakeImageInfoReply(const RKFreeImage::SBasicBitmapInfo& info);
HRESULT ReadImageInfoReply(const SMessage& reply, RKFreeImage::SBasicBitmapInfo& info);

SMessage MakeImageThumbnailReply(const VQISPreview::SImageThumbnail& thumbnail);
// The thumbnail must fit the box asked for (each side 1 to kMaxThumbnailSide) and hold exactly
// its pixels; its description at most kMaxThumbnailDescription characters.
HRESULT ReadImageThumbnailReply(const SMessage& reply, int boxWidth, int boxHeight,
                                VQISPreview::SImageThumbnail& thumbnail);

// At most kMaxValues pages of at most kMaxPdfTextBytes in all (the extractor leaves out what
// does not fit); every page a text.
SMessage MakePdfTextReply(const std::vector<std::wstring>& pages);
HRESULT ReadPdfTextReply(const SMessage& reply, std::vector<std::wstring>& pages);

// One text of at most kMaxHtmlTextBytes (the extractor cuts a longer one before the character
// the cap falls in, as the program's own reader does).
SMessage MakeHtmlTextReply(std::string_view text);
HRESULT ReadHtmlTextReply(const SMessage& reply, std::wstring& text);

// Every stream's kind (0 or 1), sizes not negative, frame rate finite and not negative; at most
// kMaxMediaStreams streams.
inline constexpr std::size_t kMaxMediaStreams = 4096;
SMessage MakeMediaStreamsReply(const std::vector<SMediaStreamInfo>& streams);
HRESULT ReadMediaStreamsReply(const SMessage& reply, std::vector<SMediaStreamInfo>& streams);

// A frame must be of the size asked for and hold exactly its pixels (blue-green-red, top row
// first).
SMessage MakeMediaFrameReply(int width, int height, const std::string& pixels);
HRESULT ReadMediaFrameReply(const SMessage& reply, int width, int height, std::string& pixels);
// The same for several frames: exactly as many as were asked for, each of the size asked for.
SMessage MakeMediaFramesReply(int width, int height, const std::vector<std::string>& frames);
HRESULT ReadMediaFramesReply(const SMessage& reply, int width, int height, std::size_t count,
                             std::vector<std::string>& frames);

// A help file's units, packed (a listing may hold more units than a message holds values):
// each a little-endian 8-byte start, 8-byte length, 1-byte space (0 or 1), 2-byte path length
// and the path (no NUL, at most kMaxChmPath bytes); at most kMaxChmUnits of them.
SMessage MakeChmListingReply(const std::vector<SChmUnit>& units);
HRESULT ReadChmListingReply(const SMessage& reply, std::vector<SChmUnit>& units);

} // namespace VQScan::Extractor
