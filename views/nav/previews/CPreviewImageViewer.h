#pragma once
// The image viewer of the image display: one picture on the theme's viewer background,
// scrolled when larger than the window, at a zoom between 10 % and 1000 %; dragging a
// rectangle with the mouse zooms into it.

#include <QGraphicsView>
#include <QImage>

class QGraphicsItem;

namespace QBUI {

// The zoom steps of the display's commands (percent).
int ZoomInStep(int zoom);
int ZoomOutStep(int zoom);

class CPreviewImageViewer : public QGraphicsView {
public:
    static constexpr int kMinZoom = 10;
    static constexpr int kMaxZoom = 1000;

    explicit CPreviewImageViewer(QWidget* parent = nullptr);

    // A null image empties the viewer.
    void SetImage(const QImage& image);
    bool HasImage() const;
    QSize ImageSize() const { return m_size; }
    int GetZoom() const { return m_zoom; }
    // Clamped to 10..1000; the picture keeps it when the window is resized.
    void SetZoom(int zoom);
    // 100 % when the picture fits the window, else fitted; done again whenever the window
    // gets a new size, until a zoom is set.
    void ShowFitted();
    // The largest zoom at which the whole picture fits the window (clamped).
    void ZoomToFit();
    // Whether the picture at 100 % is larger than the window in one direction.
    bool IsLargerThanWindow() const;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void ApplyZoom(int zoom);
    void ApplyFitted();

    QGraphicsItem* m_item = nullptr;
    QSize m_size;
    int m_zoom = 100;
    bool m_autoFit = false;
};

} // namespace QBUI
