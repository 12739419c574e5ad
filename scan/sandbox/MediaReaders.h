#pragma once
// The readers of media content as the scan's steps call them: each asks an extractor process
// when the scan's pool has one (ExtractorRequests.h: a file that stops its extractor throws
// CVQError VQ_E_EXTRACTOR_STOPPED, a cancel E_ABORT), else reads in this process with the
// decoders' own Here forms, which the extractor runs too.

#include "scan/audiotags/CMp3Driver.h"
#include "scan/audiotags/SMp3Info.h"
#include "scan/imaging/ImageThumbnail.h"
#include "scan/imaging/RKFreeImage.h"

#include "core/files/CVQFileI.h"

#include <string>

namespace VQScan::Extractor {

// The audio reader's values of the file at path (reader reads it in this process). False
// when the file cannot be opened or the reader cannot read it.
bool ReadAudioTags(CMp3Driver& reader, const std::wstring& path, SMp3Info& info);
// The picture's width, height and depth from its header alone (RKFreeImage's
// LoadBasicBitmapInfoHere); a failure for formats without that reading.
HRESULT ReadImageInfo(const CVQFilePtr& file, int format, RKFreeImage::SBasicBitmapInfo& info);
// The thumbnail of the picture in content fitted into the box (VQISPreview's
// MakeImageThumbnailHere); E_FAIL for an unknown format or a box side outside
// 1..kMaxThumbnailSide.
HRESULT MakeImageThumbnail(const CVQFilePtr& content, int format, int boxWidth, int boxHeight,
                           VQISPreview::SImageThumbnail& out);
// True with MakeImageThumbnail's answer in hr when the scan's read-ahead already made the
// thumbnail of the file of the thread's extractor scope, so that the file need not be
// opened; false when it did not (or the pool decodes in this process).
bool TakeImageThumbnail(int format, int boxWidth, int boxHeight, VQISPreview::SImageThumbnail& out, HRESULT& hr);

} // namespace VQScan::Extractor
