#pragma once
// The program's side of the extractor work: the pool the scan uses, and the requests the
// readers of media content make through it.
//
// The pool is a slot: the program puts its own in place at start-up (ProgramPoolOptions, with
// the wall time of its settings); else one with the default wall time is made on first use.
// Without an installed extractor (FindExtractorProgram), decoding stays in the program (logged
// once). Tests put a pool of their own in place, or one without a program to decode in the
// process.
//
// A request that costs its file (the extractor crashed, hit a limit or the wall time, or
// answered garbage) throws CVQError VQ_E_EXTRACTOR_STOPPED; a cancelled one throws E_ABORT.

#include "scan/audiotags/SMp3Info.h"
#include "scan/imaging/RKFreeImage.h"
#include "scan/imaging/ImageThumbnail.h"
#include "scan/sandbox/CExtractorPool.h"
#include "scan/video/CMediaFileDecoder.h"

#include "database/archives/ChmListing.h"

#include <memory>
#include <string>
#include <vector>

namespace VQScan::Extractor {

// The options of the program's pool: the installed extractor, one per processor
// (DefaultPoolSize), and wallSeconds as the wall time of a request; a number of seconds
// outside kMinWallSeconds..kMaxWallSeconds gives kDefaultWallSeconds.
SPoolOptions ProgramPoolOptions(int wallSeconds);

std::shared_ptr<CExtractorPool> GetExtractorPool();
// Puts pool in place (null: the default again) and returns the one it replaces.
std::shared_ptr<CExtractorPool> SetExtractorPool(std::shared_ptr<CExtractorPool> pool);

// The file as a picture's decoder should be given it, read from its start: a file on disk as
// it is when the pool decodes outside the program (the extractor reads it through its own
// descriptor), else CacheSmallFile's copy (a small file read whole into memory, so that the
// image library's many reads and seeks are no system call each).
HRESULT FileForDecoding(const CVQFilePtr& file, CVQFilePtr& out);

// The audio reader's values of the file at path, read by an extractor. False when the file
// cannot be opened or the reader cannot read it.
bool ReadAudioTagsOutside(CExtractorPool& pool, const std::wstring& path, SMp3Info& info);
// The picture's size from its header, read by an extractor from the file's bytes from its
// position on (the position is kept). The reader's failure code when it cannot.
HRESULT ReadImageInfoOutside(CExtractorPool& pool, const CVQFilePtr& file, int format,
                             RKFreeImage::SBasicBitmapInfo& info);
// The picture's thumbnail fitted into the box, made by an extractor from the file's bytes from
// its position on (the position is kept); a reply that breaks its caps (a size outside the box,
// pixels that do not match it) throws CVQError VQ_E_EXTRACTOR_REPLY. The image library's
// failure code when it cannot.
HRESULT MakeImageThumbnailOutside(CExtractorPool& pool, const CVQFilePtr& file, int format, int boxWidth,
                                  int boxHeight, VQISPreview::SImageThumbnail& thumbnail);
// The same thumbnail of the file of the thread's extractor scope when the scan's read-ahead
// made it: true with MakeImageThumbnailOutside's answer in hr (and the same throws), false
// (nothing asked of any extractor) when it did not.
bool TakeImageThumbnailOutside(CExtractorPool& pool, int format, int boxWidth, int boxHeight,
                               VQISPreview::SImageThumbnail& thumbnail, HRESULT& hr);

// The text of the PDF document at path, one piece a page, read by an extractor. The PDF
// reader's failure code when it cannot; a refused reply throws CVQError VQ_E_EXTRACTOR_REPLY.
HRESULT ReadPdfTextOutside(CExtractorPool& pool, const std::wstring& path, std::vector<std::wstring>& pages);

// The text of the HTML page at path, read by an extractor. The file is opened as the program's
// own reader opens a document (never through a link, a regular file only), failing in its
// words; the reader's failure code when it cannot (HRESULT_FROM_WIN32(ERROR_BAD_FORMAT) for
// bytes that make no page); a refused reply throws CVQError VQ_E_EXTRACTOR_REPLY.
HRESULT ReadHtmlTextOutside(CExtractorPool& pool, const std::wstring& path, std::wstring& text);

// The records of the streams of the media file at path, read by an extractor; a frame of its
// first video stream shown at seconds, at width x height, grabbed by an extractor. The media
// reader's failure code when it cannot; a refused reply throws CVQError VQ_E_EXTRACTOR_REPLY.
HRESULT ReadMediaStreamsOutside(CExtractorPool& pool, const std::wstring& path, std::vector<SMediaStreamInfo>& streams);
HRESULT GrabFrameOutside(CExtractorPool& pool, const std::wstring& path, double seconds, int width, int height,
                         RKFreeImage::CFIBitmapPtr& frame);
// The frames shown at each of the times (1 to kMaxMediaFrames of them), grabbed by one
// extractor in one request from one open file; E_INVALIDARG when their reply could not carry
// them.
HRESULT GrabFramesOutside(CExtractorPool& pool, const std::wstring& path, const std::vector<double>& seconds,
                          int width, int height, std::vector<RKFreeImage::CFIBitmapPtr>& frames);

// The unit records of the help file at path, listed by an extractor. The listing's failure
// code when it cannot; a refused reply throws CVQError VQ_E_EXTRACTOR_REPLY.
HRESULT ListChmUnitsOutside(CExtractorPool& pool, const std::wstring& path, std::vector<SChmUnit>& units);

// Puts the readers of the libraries below the scan that decode file contents (PDF text, HTML
// text, help file listings) on the scan's pool: through the extractor when the pool has one,
// else in the program as before.
void InstallExtractorReaders();

} // namespace VQScan::Extractor
