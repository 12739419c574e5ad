#pragma once
// A drag image as the window binding shows it: a picture whose transparent parts let the
// windows below show through.

#include "uifw/dnd/CDragImageI.h"

#include <QPixmap>

namespace QBUI {

class CDragImagePixmap : public RKUIMFC::CDragImageI {
public:
    explicit CDragImagePixmap(QPixmap pixmap) : m_pixmap(std::move(pixmap)) {}
    const QPixmap& Pixmap() const { return m_pixmap; }

private:
    QPixmap m_pixmap;
};

} // namespace QBUI
