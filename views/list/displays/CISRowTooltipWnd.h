#pragma once
// The rich tooltip of an item row: the generator's page drawn by a text document that knows
// one picture, handed to it in memory (the item's stored picture fitted into 32 pixels, else
// its icon), and loads nothing else: no file, no network. The page's text is escaped by the
// generator. One window per display; hidden when the mouse leaves the row.

#include "app/itemtext/CISTooltipTextGenerator.h"

#include <QFrame>
#include <QImage>
#include <QTextDocument>

namespace QBUI {

// A document whose only resource is the picture it is given.
class CISTooltipDocument : public QTextDocument {
public:
    using QTextDocument::QTextDocument;
    void SetPicture(const QImage& picture) { m_picture = picture; }

protected:
    QVariant loadResource(int type, const QUrl& name) override;

private:
    QImage m_picture;
};

// The picture of a tooltip: the stored preview when it decodes within the limits, else the
// icon; null when neither gives one.
QImage MakeTooltipPicture(const SRowTooltip& tip);

class CISRowTooltipWnd : public QFrame {
public:
    explicit CISRowTooltipWnd(QWidget* parent = nullptr);

    // Shows the page near the screen point.
    void ShowTip(const SRowTooltip& tip, const QPoint& screenPoint);
    const CISTooltipDocument& GetDocument() const { return m_document; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CISTooltipDocument m_document;
};

} // namespace QBUI
