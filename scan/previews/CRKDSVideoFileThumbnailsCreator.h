#pragma once
// The frame sheet of a video: a grid of frames taken at even intervals, each labelled with its
// time, under a caption with the file's name, size, length and resolution and a "created
// with" banner. The video preview turns the sheet into a JPEG.

#include "platform/win/WinTypes.h"
#include "scan/imaging/CFIBitmap.h"
#include "scan/sandbox/CDSMediaDetWrapper.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

struct SVideoSheetLayout {
    int columns = 0;
    int rows = 0;
    int thumbWidth = 0;
    int thumbHeight = 0;
    int frames = 0;
    int sheetWidth = 0;
    double interval = 0; // seconds between two frames
    double start = 0;    // time of the first frame in seconds
};

class CRKDSVideoFileThumbnailsCreator {
public:
    CRKDSVideoFileThumbnailsCreator();
    ~CRKDSVideoFileThumbnailsCreator();

    // Opens the file in the media probe; only a probe whose file opened is kept.
    HRESULT Open(const std::wstring& path);
    // Draws the sheet; E_UNEXPECTED when no file is open, a failure for a file without a
    // video stream, and the grab's failure when a frame cannot be taken (nothing is handed out).
    HRESULT CreateThumbnails(int columns, int rows, int width, RKFreeImage::CFIBitmapPtr& out);

    const std::shared_ptr<CDSMediaDetWrapper>& GetMediaDet() const { return m_mediaDet; }

    // The grid for a video of length seconds and the given frame size. A video without a picture
    // (width or height 0) is refused before anything is divided by it; fewer than one column or
    // row counts as one.
    static HRESULT ComputeLayout(int columns, int rows, int width, LONG length, LONG videoWidth, LONG videoHeight,
                                 SVideoSheetLayout& layout);
    // The caption's rows (label, value), the file name as it stands.
    static std::vector<std::pair<std::wstring, std::wstring>> CaptionRows(const std::wstring& path,
                                                                        std::uint64_t fileSize, LONG length,
                                                                        LONG videoWidth, LONG videoHeight);

private:
    std::shared_ptr<CDSMediaDetWrapper> m_mediaDet;
};
