/*
 * Shows one image as the single item of a graphics scene and keeps the zoom as a whole percentage,
 * which ApplyZoom clamps and turns into the view's transform. SetZoom and ZoomToFit switch the
 * automatic fit off, ShowFitted switches it on, and resizeEvent repeats the fit while it is on. A
 * rubber band dragged with the mouse ends in SetZoom, so it stops the automatic fit as well.
 */
#include "views/nav/previews/CPreviewImageViewer.h"

#include <QGraphicsItem>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace QBUI {

namespace {

// The picture as the scene's one item, painted from the image itself: a pixmap made from it
// would be a second copy of every pixel (a picture of 40 million pixels holds 160 MB).
class CPreviewImageItem : public QGraphicsItem {
public:
    explicit CPreviewImageItem(QImage image) : m_image(std::move(image)) {}
    QRectF boundingRect() const override { return QRectF(QPointF(0, 0), QSizeF(m_image.size())); }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) override
    {
        painter->setRenderHint(QPainter::SmoothPixmapTransform);
        painter->drawImage(QPointF(0, 0), m_image);
    }

private:
    QImage m_image;
};

} // namespace

int ZoomInStep(int zoom) { return zoom < 100 ? zoom + 10 : zoom + 100; }

int ZoomOutStep(int zoom)
{
    // Between 100 and 200 the step lands on 100, so 150 gives 100 and not 50, while 200 gives 100
    // and 100 gives 90. The result is not clamped here: 10 gives 0, which SetZoom raises to
    // kMinZoom.
    if (zoom <= 100)
        return zoom - 10;
    if (zoom >= 200)
        return zoom - 100;
    return 100;
}

CPreviewImageViewer::CPreviewImageViewer(QWidget* parent) : QGraphicsView(parent)
{
    setScene(new QGraphicsScene(this));
    setDragMode(QGraphicsView::RubberBandDrag);
    setAlignment(Qt::AlignCenter);
    setFrameShape(QFrame::NoFrame);
    setTransformationAnchor(QGraphicsView::AnchorViewCenter);
}

void CPreviewImageViewer::SetImage(const QImage& image)
{
    // Clearing the scene deletes the item, so m_item is reset at once and HasImage stays correct
    // for a null image.
    scene()->clear();
    m_item = nullptr;
    m_size = QSize();
    if (image.isNull()) {
        scene()->setSceneRect(QRectF());
        return;
    }
    m_item = new CPreviewImageItem(image);
    scene()->addItem(m_item);
    m_size = image.size();
    scene()->setSceneRect(QRectF(QPointF(0, 0), QSizeF(m_size)));
}

bool CPreviewImageViewer::HasImage() const { return m_item != nullptr; }

void CPreviewImageViewer::SetZoom(int zoom)
{
    m_autoFit = false;
    ApplyZoom(zoom);
}

void CPreviewImageViewer::ApplyZoom(int zoom)
{
    m_zoom = std::clamp(zoom, kMinZoom, kMaxZoom);
    setTransform(QTransform::fromScale(m_zoom / 100.0, m_zoom / 100.0));
}

void CPreviewImageViewer::ZoomToFit()
{
    m_autoFit = false;
    if (!HasImage() || m_size.isEmpty())
        return;
    const QSize area = viewport()->size();
    const double scale = std::min(static_cast<double>(area.width()) / m_size.width(),
                                  static_cast<double>(area.height()) / m_size.height());
    // Rounded down so that the picture does not exceed the window: 1200 pixels in a width of 800
    // give 66 %, which is 792 pixels.
    ApplyZoom(static_cast<int>(std::floor(scale * 100.0)));
}

void CPreviewImageViewer::ShowFitted()
{
    ApplyFitted();
    // Set last, because ApplyFitted may go through ZoomToFit, which clears the flag.
    m_autoFit = true;
}

void CPreviewImageViewer::ApplyFitted()
{
    if (IsLargerThanWindow())
        ZoomToFit();
    else
        ApplyZoom(100);
}

void CPreviewImageViewer::resizeEvent(QResizeEvent* event)
{
    QGraphicsView::resizeEvent(event);
    if (m_autoFit) {
        ApplyFitted();
        m_autoFit = true;
    }
}

bool CPreviewImageViewer::IsLargerThanWindow() const
{
    const QSize area = viewport()->size();
    return m_size.width() > area.width() || m_size.height() > area.height();
}

void CPreviewImageViewer::mouseReleaseEvent(QMouseEvent* event)
{
    // Read before the base handler, which ends the band and leaves rubberBandRect empty.
    const QRect band = rubberBandRect();
    QGraphicsView::mouseReleaseEvent(event);
    if (!HasImage() || band.width() < 4 || band.height() < 4)
        return;
    // The dragged rectangle fills the window.
    const QRectF picked = mapToScene(band).boundingRect();
    const QSize area = viewport()->size();
    // The band is measured in scene units, so the present zoom is already divided out: 200 x 100
    // units in a window of 800 x 600 give min(4, 6), that is 400 %.
    const double scale = std::min(area.width() / picked.width(), area.height() / picked.height());
    SetZoom(static_cast<int>(std::floor(scale * 100.0)));
    // Centred after the zoom, since the scroll ranges depend on the new scale.
    centerOn(picked.center());
}

} // namespace QBUI
