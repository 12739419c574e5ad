#pragma once
// Pictures of the preview displays, decoded under the caps of the stored previews (bytes and
// pixels): a file larger than the cap is not read whole, a picture of more pixels is not
// decoded. Makes QImages only, so it may run on any thread.

#include "core/files/CVQFileI.h"

#include <QByteArray>
#include <QImage>

#include <memory>

namespace QBUI {

// The file's bytes from its start; false when it is empty, larger than the cap or cannot be
// read.
bool ReadPreviewBytes(CVQFileI& file, QByteArray& bytes);
// Null when the bytes are no picture or have too many pixels.
QImage DecodePreviewImage(const QByteArray& bytes);

} // namespace QBUI
