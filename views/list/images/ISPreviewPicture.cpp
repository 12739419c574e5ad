/*
 * Asks the reader for the picture's size before decoding, so that the pixel limit and the scaled
 * size are settled first.
 */
#include "views/list/images/ISPreviewPicture.h"

#include "app/itemtext/ISImagePreview.h"

#include <QBuffer>
#include <QImageReader>

namespace QBUI {

QImage DecodePreviewFitted(const std::vector<BYTE>& bytes, int box)
{
    if (bytes.empty() || bytes.size() > kMaxPreviewBytes)
        return {};
    // fromRawData does not copy: bytes must stay unchanged until the read is done.
    QByteArray data = QByteArray::fromRawData(reinterpret_cast<const char*>(bytes.data()), static_cast<int>(bytes.size()));
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QSize size = reader.size();
    // Multiplied as long long, since width times height can overflow an int. A picture whose size
    // the reader cannot tell is refused too.
    if (!size.isValid() || static_cast<long long>(size.width()) * size.height() > kMaxPreviewPixels)
        return {};
    // Never enlarged.
    QSize fitted = size;
    if (fitted.width() > box || fitted.height() > box)
        fitted = size.scaled(box, box, Qt::KeepAspectRatio);
    // In a box of 100 a picture of 1000 by 1 scales to 100 by 0; this makes it 100 by 1.
    reader.setScaledSize(fitted.expandedTo(QSize(1, 1)));
    return reader.read();
}

} // namespace QBUI
