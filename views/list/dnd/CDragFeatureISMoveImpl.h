#pragma once
// What a drag of catalogue items carries (kind 5001): the dragged items, and its picture
// under the cursor: one item's icon and name, or the text "several items" on a stack of
// three frames for more.

#include "model/collections/CVQISColEx.h"
#include "uifw/dnd/CDragFeatureI.h"

#include <QPixmap>

namespace QBUI {

class CDragFeatureISMoveImpl : public RKUIMFC::CDragFeatureI {
public:
    static constexpr UINT kKind = 5001;
    // The drag image's text for several items.
    static constexpr UINT kSeveralItemsText = 10021;

    explicit CDragFeatureISMoveImpl(CVQISColExPtr items) : m_items(std::move(items)) {}

    RKUIMFC::CDragImagePtr CreateDragImage() override;
    UINT GetKind() override { return kKind; }
    const CVQISColExPtr& GetItems() const { return m_items; }

private:
    CVQISColExPtr m_items;
};

// The drag image of a text with an optional 16-pixel icon: a dark blue frame with a grey
// outline (three stacked frames, offset by 2 pixels each, when stacked), the icon at (1, 1)
// and the text centred in white; outside the stack's frames the picture is transparent.
QPixmap MakeDragImagePixmap(const QString& text, const QPixmap& icon, bool stacked);

} // namespace QBUI
