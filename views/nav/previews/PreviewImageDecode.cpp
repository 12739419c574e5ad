/*
 * Reads a preview file into memory and decodes it, checking the byte count before the buffer is
 * allotted and the pixel count before the decoding.
 */
#include "views/nav/previews/PreviewImageDecode.h"

#include "app/itemtext/ISImagePreview.h"

#include <QBuffer>
#include <QImageReader>

namespace QBUI {

bool ReadPreviewBytes(CVQFileI& file, QByteArray& bytes)
{
    LONGLONG size = 0;
    if (FAILED(file.GetSize(size)) || size <= 0 || static_cast<unsigned long long>(size) > kMaxPreviewBytes)
        return false;
    if (FAILED(file.Seek(0, 0)))
        return false;
    bytes.resize(static_cast<qsizetype>(size));
    DWORD read = 0;
    // A short read counts as a failure, so a caller that gets true has the whole file.
    if (FAILED(file.Read(bytes.data(), static_cast<DWORD>(size), &read)) || read != static_cast<DWORD>(size))
        return false;
    return true;
}

QImage DecodePreviewImage(const QByteArray& bytes)
{
    if (bytes.isEmpty() || static_cast<std::size_t>(bytes.size()) > kMaxPreviewBytes)
        return {};
    QByteArray data = bytes;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // Asks for the dimensions without decoding the pixels. A format that reports no size is
    // refused too. The product is formed in 64 bits, as 50000 x 50000 would overflow an int.
    const QSize size = reader.size();
    if (!size.isValid() || static_cast<long long>(size.width()) * size.height() > kMaxPreviewPixels)
        return {};
    return reader.read();
}

} // namespace QBUI
