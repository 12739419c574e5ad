#pragma once
// An item's stored picture preview decoded and fitted into a square box, keeping its aspect
// ratio and never enlarged. Pictures over kMaxPreviewBytes or kMaxPreviewPixels are not
// decoded. Makes a QImage only, so it may run on any thread.

#include "platform/win/WinTypes.h"

#include <QImage>

#include <vector>

namespace QBUI {

// Null when the bytes are empty, too large, not a picture or too many pixels.
QImage DecodePreviewFitted(const std::vector<BYTE>& bytes, int box);

} // namespace QBUI
