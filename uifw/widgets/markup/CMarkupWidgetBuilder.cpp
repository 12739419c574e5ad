/*
 * Builds a tree of Qt widgets from a tree of markup elements by recursion. Render starts at the
 * root; Element applies what elements have in common (margin, name, sizes, tooltip, visibility)
 * around the widget that Body picks by tag, and the container builders call Element again for
 * their children. The free functions first turn attribute text into Qt colours, alignments, rich
 * text and cached pictures. Combo and text boxes keep their control with the element, so a later
 * rendering moves the same control into the new tree. Clicks and links reach the caller through
 * hooks copied into the signal connections.
 */
#include "uifw/widgets/markup/CMarkupWidgetBuilder.h"

#include "core/errors/VQError.h"
#include "core/log/CRKLog.h"
#include "core/resources/VQResources.h"
#include "uifw/markup/CMarkupComboBoxCtrl.h"
#include "uifw/markup/CMarkupImageManager.h"
#include "uifw/markup/CMarkupResourceObject.h"
#include "uifw/markup/CMarkupTextBox.h"
#include "uifw/markup/VQMarkupValues.h"
#include "uifw/widgets/host/CWidgetHostWnd.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QCryptographicHash>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPixmapCache>
#include <QPushButton>
#include <QTextDocument>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace XTPExt {

namespace {

QString Q(const std::wstring& text)
{
    return QString::fromStdWString(text);
}

// A colour of the markup; invalid for a name the toolkit does not know.
QColor ColorOf(const std::wstring& text)
{
    VQMarkup::SColor color;
    if (!VQMarkup::ParseColor(text, color))
        return {};
    // Named colours are looked up by Qt; the others carry their alpha along, so 0x80FF0000 becomes
    // a half-transparent red. Callers test isValid() on the result, since a failed parse gives a
    // default QColor.
    if (color.named)
        return QColor::fromString(Q(color.name));
    return QColor::fromRgba(color.argb);
}

int Px(double value)
{
    // Halves round away from zero: 2.5 gives 3 and -2.5 gives -3.
    return static_cast<int>(std::lround(value));
}

VQMarkup::SThickness Thickness(const CMarkupElement& element, const wchar_t* name)
{
    // A missing attribute leaves the default-constructed thickness, so callers cannot tell it from
    // one written with the same values.
    VQMarkup::SThickness t;
    if (const std::wstring* value = element.FindAttr(name))
        VQMarkup::ParseThickness(*value, t);
    return t;
}

Qt::Alignment AlignmentOf(const CMarkupElement& element)
{
    // The two axes are independent, and an absent or other value leaves its axis without a flag.
    // Qt layouts read that as "fill the cell": Right with no vertical value puts the widget at the
    // right edge, at its preferred width and the full height.
    Qt::Alignment align;
    const std::wstring h = element.GetAttr(L"HorizontalAlignment");
    if (h == L"Left")
        align |= Qt::AlignLeft;
    else if (h == L"Right")
        align |= Qt::AlignRight;
    else if (h == L"Center")
        align |= Qt::AlignHCenter;
    const std::wstring v = element.GetAttr(L"VerticalAlignment");
    if (v == L"Top")
        align |= Qt::AlignTop;
    else if (v == L"Bottom")
        align |= Qt::AlignBottom;
    else if (v == L"Center")
        align |= Qt::AlignVCenter;
    return align;
}

QBoxLayout* NewBox(QBoxLayout::Direction direction, QWidget* widget)
{
    // Passing the widget installs the box as its layout, so the widget must not have one yet. The
    // zeros below replace the style's default margins and spacing, which would otherwise add gaps
    // the markup did not ask for.
    auto* box = new QBoxLayout(direction, widget);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    return box;
}

// A family name for a style: letters, digits, blanks and hyphens only, so that no text of
// the markup can end the style or the tag it sits in.
QString SafeFamily(const std::wstring& family)
{
    // Other characters are dropped, not replaced: "Times'New" becomes "TimesNew". A name with none
    // of the allowed characters comes out empty, and InlineStyle then writes no family at all.
    QString out;
    for (wchar_t c : family) {
        if ((c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9') || c == L' ' || c == L'-')
            out += QChar(static_cast<char16_t>(c));
    }
    return out;
}

// The character style of an inline element or a TextBlock, as CSS for rich text.
QString InlineStyle(const CMarkupElement& element)
{
    // Each attribute that is present and usable adds one declaration: a FontSize of 12 pixels with
    // an Italic FontStyle gives "font-size:12px;font-style:italic". With none the result is empty,
    // which callers take as "no span needed".
    QStringList parts;
    double px = 0;
    if (const std::wstring* size = element.FindAttr(L"FontSize"); size && VQMarkup::ParsePixels(*size, px))
        parts << QStringLiteral("font-size:%1px").arg(Px(px));
    if (const std::wstring* weight = element.FindAttr(L"FontWeight"))
        parts << QStringLiteral("font-weight:%1").arg(VQMarkup::FontWeightValue(*weight));
    if (element.GetAttr(L"FontStyle") == L"Italic" || element.GetAttr(L"FontStyle") == L"Oblique")
        parts << QStringLiteral("font-style:italic");
    if (const std::wstring* family = element.FindAttr(L"FontFamily"); family && !SafeFamily(*family).isEmpty())
        parts << QStringLiteral("font-family:'%1'").arg(SafeFamily(*family));
    if (const QColor c = ColorOf(element.GetAttr(L"Foreground")); c.isValid())
        parts << QStringLiteral("color:%1").arg(c.name(QColor::HexRgb));
    if (const QColor c = ColorOf(element.GetAttr(L"Background")); c.isValid())
        parts << QStringLiteral("background-color:%1").arg(c.name(QColor::HexRgb));
    const std::wstring decorations = element.GetAttr(L"TextDecorations");
    if (decorations == L"Underline")
        parts << QStringLiteral("text-decoration:underline");
    else if (decorations == L"Strikethrough")
        parts << QStringLiteral("text-decoration:line-through");
    return parts.join(QLatin1Char(';'));
}

// The rich text of inline content: every text escaped, hyperlinks as anchors whose address
// is only the index of their tag in `tags`.
void InlineHtml(const CMarkupElement& element, QString& html, std::vector<std::wstring>& tags)
{
    // Walks the children depth first and appends to the one `html` and the one `tags` of the whole
    // label, so link numbers stay unique at any nesting depth.
    for (const auto& child : element.GetChildren()) {
        const std::wstring& tag = child->GetTag();
        if (child->IsText()) {
            html += Q(child->GetText()).toHtmlEscaped();
            continue;
        }
        if (tag == L"LineBreak") {
            html += QStringLiteral("<br/>");
            continue;
        }
        // A tag not listed below, such as Run, adds no HTML tag of its own, but its style and its
        // children are still rendered.
        QString open;
        QString close;
        if (tag == L"Bold") {
            open = QStringLiteral("<b>");
            close = QStringLiteral("</b>");
        } else if (tag == L"Italic") {
            open = QStringLiteral("<i>");
            close = QStringLiteral("</i>");
        } else if (tag == L"Underline") {
            open = QStringLiteral("<u>");
            close = QStringLiteral("</u>");
        } else if (tag == L"Hyperlink") {
            // The number is the size of `tags` before the push, so it is the index the new entry
            // gets: the first link is "#0", the second "#1". The push must stay after this line.
            open = QStringLiteral("<a href=\"#%1\">").arg(tags.size());
            close = QStringLiteral("</a>");
            tags.push_back(child->GetAttr(L"Tag"));
        }
        const QString style = InlineStyle(*child);
        if (!style.isEmpty()) {
            // The span opens inside the element's own tag, so its end is put in front of the
            // closing tag: <b><span style="...">text</span></b>.
            open += QStringLiteral("<span style=\"%1\">").arg(style.toHtmlEscaped());
            close.prepend(QStringLiteral("</span>"));
        }
        html += open;
        // A Run takes its Text attribute only when it has no children; otherwise the recursion
        // below supplies the text and the attribute is ignored.
        if (tag == L"Run" && child->GetChildren().empty())
            html += Q(child->GetAttr(L"Text")).toHtmlEscaped();
        InlineHtml(*child, html, tags);
        html += close;
    }
}

// A size attribute in pixels; false for none or "Auto".
bool FixedSize(const CMarkupElement& element, const wchar_t* name, int& px)
{
    // `px` is written only on success. Picture relies on this: its -1 survives a missing or
    // automatic size.
    const std::wstring* text = element.FindAttr(name);
    double value = 0;
    bool isAuto = false;
    if (!text || !VQMarkup::ParseSize(*text, value, isAuto) || isAuto)
        return false;
    px = Px(value);
    return true;
}

// The PNG of an image id: an image registered with the image manager, else the icon of the
// common module with that id at its own size, else its bitmap. Null for an id that names none
// (0 and 0xFFFFFFFF say "no image").
std::shared_ptr<const ResBytes> ResourcePng(std::uint32_t id)
{
    // The image manager is asked first, so a registered image hides a resource with the same id.
    // Only ids from 1 to 65535, the range of integer resource ids, go on to the module.
    std::shared_ptr<const SResImage> image = CMarkupImageManager::Instance().GetImage(id);
    if (!image && id >= 1 && id <= 65535) {
        try {
            image = LoadIconFromCommonRC(id, 3);
        } catch (const CVQRCError&) {
            // A missing icon is an expected case and leads quietly to the bitmap; only when both
            // are missing is the id logged.
            try {
                image = LoadBitmapFromCommonRC(id);
            } catch (const CVQRCError&) {
                CRKLog::Instance().LogFormat(RKLOG_LEVEL_ERROR, L"The markup image %u is not in the resources", id);
                return nullptr;
            }
        }
    }
    return image ? image->png : nullptr;
}

// The picture of `png` fitted to the size asked (a negative side keeps the picture's own),
// null when it does not decode. Decoding costs more than the rest of a tip's picture: a
// picture is decoded and fitted once per content and size while the toolkit's pixmap cache
// keeps it, the same one in every tip and row that shows it.
QPixmap FittedPicture(const ResBytes& png, int width, int height, Qt::AspectRatioMode mode)
{
    // The byte array refers to the data of `png` without copying it, so `png` has to outlive it.
    // It is used only within this call.
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(png.data()),
                                                     static_cast<qsizetype>(png.size()));
    // The key is built from the content, not from an image id: an id that gets a new image cannot
    // hit the old pixmap, and two ids with equal bytes share one. A width of 16, the picture's own
    // height and KeepAspectRatio end the key in "/16x-1/1".
    const QString key = QStringLiteral("qb-markup-picture/%1/%2x%3/%4")
                            .arg(QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex()))
                            .arg(width)
                            .arg(height)
                            .arg(static_cast<int>(mode));
    QPixmap pixmap;
    if (QPixmapCache::find(key, &pixmap))
        return pixmap;
    if (!pixmap.loadFromData(bytes, "PNG"))
        return {};
    // A side not asked for is the picture's own and still bounds the result. A 64x32 picture asked
    // for width 32 is fitted with KeepAspectRatio into 32x32 and comes out 32x16.
    if (width >= 0 || height >= 0)
        pixmap = pixmap.scaled(width >= 0 ? width : pixmap.width(), height >= 0 ? height : pixmap.height(), mode,
                               Qt::SmoothTransformation);
    // Scaling to an empty size gives a null pixmap. It is not cached, and Picture then leaves its
    // label without a picture.
    if (!pixmap.isNull())
        QPixmapCache::insert(key, pixmap);
    return pixmap;
}

// The label of a TextBlock. A wrapping one wants the width of its longest line unwrapped, as
// markup measures text: aligned in a wider place it takes that width, in a narrower one it
// wraps to the width it gets (the toolkit's own guess is a width of its choosing).
// Laying the text out is much of what laying a tip out costs: the longest line and the heights
// for the widths asked are kept until the text, its font or the label's margins change.
class CTextBlockLabel : public QLabel {
public:
    using QLabel::QLabel;

    QSize sizeHint() const override
    {
        // Without wrapping the text has one natural size, which QLabel already reports; the
        // measuring below is for wrapping labels only.
        if (!wordWrap())
            return QLabel::sizeHint();
        SLayout& layout = Layout();
        if (layout.idealWidth < 0) {
            // The text is laid out in a separate document with the label's font and no document
            // margin, so that idealWidth() covers the text alone.
            QTextDocument document;
            document.setDocumentMargin(0);
            document.setDefaultFont(font());
            document.setHtml(text());
            const QMargins margins = contentsMargins();
            // Rounded up, with one pixel to spare, so that a fraction lost to integers does not
            // wrap the longest line. A text 100.2 wide with contents margins of 2 on either side
            // and no label margin gives 101 + 4 + 1 = 106.
            layout.idealWidth = static_cast<int>(std::ceil(document.idealWidth())) + margins.left() +
                                margins.right() + 2 * margin() + 1;
        }
        return {layout.idealWidth, heightForWidth(layout.idealWidth)};
    }

    int heightForWidth(int width) const override
    {
        // Going through Layout() first discards heights that belong to an earlier text or font
        // before the map is searched.
        SLayout& layout = Layout();
        const auto known = layout.heights.find(width);
        // Dropping all entries at once keeps the map bounded without tracking their use: a ninth
        // different width empties it and is then its only entry.
        if (known != layout.heights.end())
            return known->second;
        // A few widths at most: the one the label has, its wish, and those its layout tries.
        if (layout.heights.size() >= 8)
            layout.heights.clear();
        const int height = QLabel::heightForWidth(width);
        layout.heights.emplace(width, height);
        return height;
    }

private:
    // The fields down to `wrap` are the inputs the layout was measured for; `idealWidth` and
    // `heights` are results that hold only for those inputs. Layout() fills the struct by
    // position, so a new field has to be added there in the same place, and compared there if it
    // is an input.
    struct SLayout {
        QString text;
        QFont font;
        QMargins margins;
        int margin = 0;
        int indent = 0;
        bool wrap = false;
        int idealWidth = -1; // not measured yet
        std::map<int, int> heights;
    };

    // What is known of the current text's layout; forgotten when anything it depends on changed.
    SLayout& Layout() const
    {
        // The inputs are compared on each read because QLabel's setters are not virtual and cannot
        // be overridden to clear the cache.
        if (m_layout.text != text() || m_layout.font != font() || m_layout.margins != contentsMargins() ||
            m_layout.margin != margin() || m_layout.indent != indent() || m_layout.wrap != wordWrap()) {
            // Storing -1 and an empty map makes sizeHint and heightForWidth measure again.
            m_layout = SLayout{text(), font(), contentsMargins(), margin(), indent(), wordWrap(), -1, {}};
        }
        return m_layout;
    }

    // Mutable because the size queries that fill it are const.
    mutable SLayout m_layout;
};

} // namespace

CBorderFrame::CBorderFrame(const SLook& look, QWidget* parent) : QFrame(parent), m_look(look)
{
    // paintEvent decides on a border by its widths and the brush's alpha alone, and an invalid
    // QColor still reports an alpha of 255. Clearing the widths here is what keeps a frame without
    // a brush from painting a border.
    if (!m_look.brush.isValid())
        m_look.widths = QMargins();
    // The border takes the frame's edge, as a frame's own line does: what the frame holds
    // sits inside it.
    setContentsMargins(m_look.widths);
}

void CBorderFrame::paintEvent(QPaintEvent* event)
{
    // The base class paints first, so the background and border lie over whatever it draws.
    QFrame::paintEvent(event);
    const bool hasBackground = m_look.background.isValid() && m_look.background.alpha() != 0;
    const bool hasBorder = !m_look.widths.isNull() && m_look.brush.alpha() != 0;
    if (!hasBackground && !hasBorder)
        return;
    const QRectF outer(rect());
    const QRectF inner = outer.marginsRemoved(QMarginsF(m_look.widths));
    // Corners: top-left, top-right, bottom-right, bottom-left; each inner corner rounds by what
    // is left of its outer radius after the wider of the two borders that meet there.
    const auto& r = m_look.radii;
    const QMargins& w = m_look.widths;
    const auto left = [](int radius, int width) { return static_cast<double>(std::max(0, radius - width)); };
    const std::array<double, 4> outerRadii = {double(r[0]), double(r[1]), double(r[2]), double(r[3])};
    // Where a left border of 2 meets a top border of 3, an outer radius of 8 leaves an inner one
    // of 8 - 3 = 5. A border wider than the radius gives 0, a square inner corner.
    const std::array<double, 4> innerRadii = {
        left(r[0], std::max(w.left(), w.top())), left(r[1], std::max(w.right(), w.top())),
        left(r[2], std::max(w.right(), w.bottom())), left(r[3], std::max(w.left(), w.bottom()))};
    const QPainterPath outerPath = RoundedPath(outer, outerRadii);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // The background fills the whole outer outline, under the border too, so a translucent brush
    // blends with it.
    if (hasBackground)
        painter.fillPath(outerPath, m_look.background);
    if (!hasBorder)
        return;
    // The ring between the outer and the inner outline (the inner one lies within the outer).
    QPainterPath ring = outerPath;
    // With the odd-even rule, points inside both outlines are not filled, which leaves just the
    // ring. When the borders use up the frame, as 6 + 6 in a width of 10 does, the inner rectangle
    // is not valid and the brush fills the whole outline.
    if (inner.isValid()) {
        ring.addPath(RoundedPath(inner, innerRadii));
        ring.setFillRule(Qt::OddEvenFill);
    }
    painter.fillPath(ring, m_look.brush);
}

QPainterPath CBorderFrame::RoundedPath(const QRectF& rect, const std::array<double, 4>& radii)
{
    QPainterPath path;
    // With no radius at all a plain rectangle does, and the arcs are not needed.
    if (radii == std::array<double, 4>{}) {
        path.addRect(rect);
        return path;
    }
    // No corner rounds by more than half the side it sits on.
    const double most = std::min(rect.width(), rect.height()) / 2;
    // In a rectangle of 40 by 20 the limit is 10, so a radius of 15 is cut to 10 and neighbouring
    // arcs meet without crossing.
    const auto radius = [&](int corner) { return std::min(radii[static_cast<std::size_t>(corner)], most); };
    const double tl = radius(0), tr = radius(1), br = radius(2), bl = radius(3);
    // The outline runs clockwise from the top edge, just past the top-left corner. Qt counts arc
    // angles counter-clockwise from three o'clock, so each corner sweeps -90: the top-right one
    // goes from 90 (top) to 0 (right). A radius of 0 adds no curve, and the two lines meet in a
    // square corner.
    path.moveTo(rect.left() + tl, rect.top());
    path.lineTo(rect.right() - tr, rect.top());
    path.arcTo(rect.right() - 2 * tr, rect.top(), 2 * tr, 2 * tr, 90, -90);
    path.lineTo(rect.right(), rect.bottom() - br);
    path.arcTo(rect.right() - 2 * br, rect.bottom() - 2 * br, 2 * br, 2 * br, 0, -90);
    path.lineTo(rect.left() + bl, rect.bottom());
    path.arcTo(rect.left(), rect.bottom() - 2 * bl, 2 * bl, 2 * bl, 270, -90);
    path.lineTo(rect.left(), rect.top() + tl);
    path.arcTo(rect.left(), rect.top(), 2 * tl, 2 * tl, 180, -90);
    path.closeSubpath();
    return path;
}

CMarkupWidgetBuilder::CMarkupWidgetBuilder(SHooks hooks) : m_hooks(std::move(hooks))
{
}

QWidget* CMarkupWidgetBuilder::Render(CMarkupElement& root, QWidget* parent)
{
    // Everything is built under a temporary holder, so one delete removes a half-built tree when
    // an element throws.
    auto* holder = new QWidget(parent);
    try {
        QWidget* page = Element(root, holder);
        // The page has to leave the holder before the holder is deleted, or it would be deleted as
        // its child. Changing the parent also hides a widget, so under a parent that is already
        // visible the caller has to show the page.
        page->setParent(parent);
        delete holder;
        return page;
    } catch (...) {
        // Controls of elements moved in are deleted with it; their elements make new ones.
        delete holder;
        throw;
    }
}

QWidget* CMarkupWidgetBuilder::Element(CMarkupElement& element, QWidget* parent)
{
    // Qt widgets have no outer margin of their own. An element with one gets a plain wrapper whose
    // layout holds the margin, and that wrapper is what the caller receives.
    const VQMarkup::SThickness margin = Thickness(element, L"Margin");
    const bool wrapped = margin.left != 0 || margin.top != 0 || margin.right != 0 || margin.bottom != 0;
    QWidget* outer = nullptr;
    QWidget* host = parent;
    if (wrapped) {
        outer = new QWidget(parent);
        host = outer;
    }
    QWidget* widget = Body(element, host);
    // Name, sizes and tooltip go to the inner widget, not to the wrapper, so the margin comes on
    // top of a fixed size: Width 100 with margins of 5 left and right takes 110. An unnamed Border
    // keeps the numbered name it was given when made.
    const std::wstring name = element.GetName();
    if (!name.empty())
        widget->setObjectName(Q(name));
    int px = 0;
    if (FixedSize(element, L"Width", px))
        widget->setFixedWidth(px);
    if (FixedSize(element, L"Height", px))
        widget->setFixedHeight(px);
    // Shared by the four limits below; it is read only after ParsePixels has succeeded for the
    // attribute at hand.
    double limit = 0;
    if (const std::wstring* v = element.FindAttr(L"MinWidth"); v && VQMarkup::ParsePixels(*v, limit))
        widget->setMinimumWidth(Px(limit));
    if (const std::wstring* v = element.FindAttr(L"MinHeight"); v && VQMarkup::ParsePixels(*v, limit))
        widget->setMinimumHeight(Px(limit));
    if (const std::wstring* v = element.FindAttr(L"MaxWidth"); v && VQMarkup::ParsePixels(*v, limit))
        widget->setMaximumWidth(Px(limit));
    if (const std::wstring* v = element.FindAttr(L"MaxHeight"); v && VQMarkup::ParsePixels(*v, limit))
        widget->setMaximumHeight(Px(limit));
    if (const std::wstring* tip = element.FindAttr(L"ToolTip"))
        widget->setToolTip(Q(*tip).toHtmlEscaped());
    const std::wstring visibility = element.GetAttr(L"Visibility");
    if (visibility == L"Hidden") {
        // Layouts give no room to a hidden widget unless its size policy retains the size. This
        // flag is the only difference made here between Hidden and Collapsed.
        QSizePolicy policy = widget->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        widget->setSizePolicy(policy);
    }
    if (!wrapped) {
        // An explicit hide lasts: showing the parent later does not bring the widget back. It also
        // comes after Body, which shows a reused combo or text box.
        if (visibility == L"Hidden" || visibility == L"Collapsed")
            widget->setVisible(false);
        return widget;
    }
    QBoxLayout* box = NewBox(QBoxLayout::TopToBottom, outer);
    box->setContentsMargins(Px(margin.left), Px(margin.top), Px(margin.right), Px(margin.bottom));
    // Containers align the returned wrapper in their own cell; the alignment here places the
    // widget inside the wrapper. For a root, whose place no container sets, it is the only one
    // applied.
    box->addWidget(widget, 1, AlignmentOf(element));
    if (visibility == L"Hidden" || visibility == L"Collapsed")
        outer->setVisible(false);
    return outer;
}

QWidget* CMarkupWidgetBuilder::Single(CMarkupElement* child, QWidget* widget)
{
    // The layout is made even for a null child. Border depends on that, as it adjusts the frame's
    // layout right after this call.
    QBoxLayout* box = NewBox(QBoxLayout::TopToBottom, widget);
    if (child) {
        QWidget* inner = Element(*child, widget);
        // Read from the element, since the widget returned by Element may be a margin wrapper that
        // knows nothing of it.
        const Qt::Alignment align = AlignmentOf(*child);
        box->addWidget(inner, align & Qt::AlignVertical_Mask ? 0 : 1, align);
        if (align & Qt::AlignVertical_Mask)
            box->addStretch(1);
    }
    return widget;
}

QWidget* CMarkupWidgetBuilder::Body(CMarkupElement& element, QWidget* parent)
{
    // Tags are compared exactly, case included.
    const std::wstring& tag = element.GetTag();
    if (tag == L"Page") {
        auto* page = new QWidget(parent);
        if (const QColor c = ColorOf(element.GetAttr(L"Background")); c.isValid()) {
            QPalette palette = page->palette();
            palette.setColor(QPalette::Window, c);
            page->setPalette(palette);
            // A plain child widget does not paint its palette's window colour by itself; without
            // this flag the colour set above would not show.
            page->setAutoFillBackground(true);
        }
        // A page shows its first child only; Single accepts null for an empty page.
        return Single(element.GetChildren().empty() ? nullptr : element.GetChildren().front().get(), page);
    }
    if (tag == L"Border")
        return Border(element, parent);
    if (tag == L"StackPanel")
        return Panel(element, parent);
    if (tag == L"Grid")
        return Grid(element, parent);
    if (tag == L"TextBlock")
        return TextBlock(element, parent);
    if (tag == L"Image" || tag == L"RCImage")
        return Picture(element, parent);
    if (tag == L"ComboBox")
        return ComboBox(element, parent);
    if (tag == L"TextBox")
        return TextBox(element, parent);
    if (tag == L"Button") {
        std::wstring text = element.GetAttr(L"Content");
        // A Content attribute wins even when it is empty; the texts of the children are joined
        // only when the attribute is missing.
        if (!element.FindAttr(L"Content")) {
            for (const auto& piece : element.GetChildren())
                text += piece->GetText();
        }
        auto* button = new QPushButton(Q(text).trimmed(), parent);
        const std::wstring name = element.GetName();
        // The hook and the name are captured by value, so the connection does not depend on the
        // builder staying alive. With the button as context it ends when the button is deleted.
        QObject::connect(button, &QPushButton::clicked, button, [hook = m_hooks.click, name] {
            if (hook)
                hook(name);
        });
        return button;
    }
    // Resource objects are recognised by their class, not by a tag, and show their content as a
    // single child.
    if (auto* resource = dynamic_cast<CMarkupResourceObject*>(&element))
        return Single(resource->_GetContent(), new QWidget(parent));
    // The builder makes no other UI element; an unknown one shows as empty space.
    return new QWidget(parent);
}

QWidget* CMarkupWidgetBuilder::Border(CMarkupElement& element, QWidget* parent)
{
    const VQMarkup::SThickness border = Thickness(element, L"BorderThickness");
    const VQMarkup::SThickness padding = Thickness(element, L"Padding");
    // A thickness stands in for the four corner radii: its left, top, right and bottom become
    // top-left, top-right, bottom-right and bottom-left in `look.radii`.
    VQMarkup::SThickness corner;
    if (const std::wstring* radius = element.FindAttr(L"CornerRadius"))
        VQMarkup::ParseThickness(*radius, corner);
    CBorderFrame::SLook look;
    look.background = ColorOf(element.GetAttr(L"Background"));
    look.brush = ColorOf(element.GetAttr(L"BorderBrush"));
    if (look.brush.isValid())
        look.widths = QMargins(Px(border.left), Px(border.top), Px(border.right), Px(border.bottom));
    look.radii = {Px(corner.left), Px(corner.top), Px(corner.right), Px(corner.bottom)};
    auto* frame = new CBorderFrame(look, parent);
    // The counter runs on across renderings by the same builder, so these names do not repeat
    // within it: "qbMarkupBorder1", then "qbMarkupBorder2". Element replaces the name when the
    // element has its own.
    frame->setObjectName(QStringLiteral("qbMarkupBorder%1").arg(++m_borders));
    Single(element.GetChildren().empty() ? nullptr : element.GetChildren().front().get(), frame);
    frame->layout()->setContentsMargins(Px(padding.left + border.left), Px(padding.top + border.top),
                                        Px(padding.right + border.right), Px(padding.bottom + border.bottom));
    return frame;
}

QWidget* CMarkupWidgetBuilder::Panel(CMarkupElement& element, QWidget* parent)
{
    auto* panel = new QWidget(parent);
    // Any value other than "Horizontal", a missing one included, stacks downwards.
    const bool horizontal = element.GetAttr(L"Orientation") == L"Horizontal";
    QBoxLayout* box = NewBox(horizontal ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom, panel);
    for (const auto& child : element.GetChildren())
        box->addWidget(Element(*child, panel), 0, AlignmentOf(*child));
    // The children have stretch 0, so this item takes the space left over and keeps them packed at
    // the start of the panel.
    box->addStretch(1);
    return panel;
}

QWidget* CMarkupWidgetBuilder::Grid(CMarkupElement& element, QWidget* parent)
{
    auto* grid = new QWidget(parent);
    auto* layout = new QGridLayout(grid);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Applies one list of definitions to the rows or the columns; an entry's position in the list
    // is its row or column number.
    auto define = [&](const CMarkupElement& definitions, const wchar_t* attr, bool rows) {
        int index = 0;
        for (const auto& entry : definitions.GetChildren()) {
            VQMarkup::SGridLength length;
            if (const std::wstring* text = entry->FindAttr(attr))
                VQMarkup::ParseGridLength(*text, length);
            // Qt's stretch factors are whole numbers, so star weights are multiplied by 10 to keep
            // one decimal: 1 gives 10 and 1.5 gives 15. A weight of 0.04 would round to 0 and is
            // raised to 1, so that it still gets a share. Pixel lengths become a minimum size with
            // no stretch, and any other unit gets 0 for both and follows its content.
            const int stretch = length.unit == VQMarkup::SGridLength::Unit::Star
                                    ? std::max(1, static_cast<int>(std::lround(length.value * 10)))
                                    : 0;
            const int minimum = length.unit == VQMarkup::SGridLength::Unit::Pixel ? Px(length.value) : 0;
            if (rows) {
                layout->setRowStretch(index, stretch);
                layout->setRowMinimumHeight(index, minimum);
            } else {
                layout->setColumnStretch(index, stretch);
                layout->setColumnMinimumWidth(index, minimum);
            }
            ++index;
        }
    };
    // Definitions are gathered in a pass of their own, so they may stand anywhere among the
    // children.
    for (const auto& child : element.GetChildren()) {
        if (child->GetTag() == L"Grid.RowDefinitions")
            define(*child, L"Height", true);
        else if (child->GetTag() == L"Grid.ColumnDefinitions")
            define(*child, L"Width", false);
    }
    for (const auto& child : element.GetChildren()) {
        if (!child->IsUIElement())
            continue;
        // These defaults put a child without grid attributes in the first cell with a span of one.
        // Children given the same cell are not moved apart; they overlap.
        int row = 0;
        int column = 0;
        int rowSpan = 1;
        int columnSpan = 1;
        VQMarkup::ParseCount(child->GetAttr(L"Grid.Row", L"0"), 0, row);
        VQMarkup::ParseCount(child->GetAttr(L"Grid.Column", L"0"), 0, column);
        VQMarkup::ParseCount(child->GetAttr(L"Grid.RowSpan", L"1"), 1, rowSpan);
        VQMarkup::ParseCount(child->GetAttr(L"Grid.ColumnSpan", L"1"), 1, columnSpan);
        layout->addWidget(Element(*child, grid), row, column, rowSpan, columnSpan, AlignmentOf(*child));
    }
    return grid;
}

QWidget* CMarkupWidgetBuilder::TextBlock(CMarkupElement& element, QWidget* parent)
{
    auto* label = new CTextBlockLabel(parent);
    // Set explicitly because the text is always escaped: if Qt guessed the format, a text without
    // tags could be taken as plain and show its escapes.
    label->setTextFormat(Qt::RichText);
    // With this off a followed link only emits linkActivated, which is handled below.
    label->setOpenExternalLinks(false);
    label->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    const std::wstring wrapping = element.GetAttr(L"TextWrapping");
    label->setWordWrap(wrapping == L"Wrap" || wrapping == L"WrapWithOverflow");
    const std::wstring align = element.GetAttr(L"TextAlignment");
    if (align == L"Right")
        label->setAlignment(Qt::AlignRight | Qt::AlignTop);
    else if (align == L"Center")
        label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    else if (align == L"Justify")
        label->setAlignment(Qt::AlignJustify | Qt::AlignTop);

    std::vector<std::wstring> tags;
    QString html;
    // The Text attribute counts only when there are no children. `tags` then stays empty, and no
    // link index can match.
    if (element.GetChildren().empty())
        html = Q(element.GetAttr(L"Text")).toHtmlEscaped();
    else
        InlineHtml(element, html, tags);
    const QString style = InlineStyle(element);
    // The block's style wraps the whole text, so the spans inside can override it. Both values are
    // passed to one arg() call, which replaces the markers in a single pass: a "%1" within the
    // text itself stays as written.
    label->setText(style.isEmpty() ? html : QStringLiteral("<span style=\"%1\">%2</span>").arg(style.toHtmlEscaped(), html));
    // The connection keeps its own copy of `tags`, as the local vector is gone by the time a link
    // is followed.
    QObject::connect(label, &QLabel::linkActivated, label, [hook = m_hooks.hyperlink, tags](const QString& href) {
        // Only the anchors made above are followed: "#<index of the tag>".
        bool ok = false;
        // "#2" gives index 2. An address without the "#" gives -1, and one that is not a number
        // leaves `ok` false; neither reaches the hook.
        const qsizetype index = href.startsWith(QLatin1Char('#')) ? href.mid(1).toLongLong(&ok) : -1;
        if (ok && index >= 0 && static_cast<std::size_t>(index) < tags.size() && hook)
            hook(tags[static_cast<std::size_t>(index)]);
    });
    return label;
}

QWidget* CMarkupWidgetBuilder::Picture(CMarkupElement& element, QWidget* parent)
{
    // Each failure below returns this label without a picture, so the element still takes part in
    // the layout with the sizes Element gives it.
    auto* label = new QLabel(parent);
    std::uint32_t id = 0;
    if (!VQMarkup::ParseImageId(element.GetAttr(L"Source"), id))
        return label;
    // Held in a local variable so that the bytes stay alive while FittedPicture reads them in
    // place.
    const std::shared_ptr<const ResBytes> png = ResourcePng(id);
    if (!png)
        return label;
    int width = -1; // the picture's own unless the element fixes it
    int height = -1;
    FixedSize(element, L"Width", width);
    FixedSize(element, L"Height", height);
    // Only "Fill" may distort the picture; any other Stretch value keeps its proportions, so it
    // can end up smaller than the size asked on one side.
    const QPixmap pixmap = FittedPicture(
        *png, width, height, element.GetAttr(L"Stretch") == L"Fill" ? Qt::IgnoreAspectRatio : Qt::KeepAspectRatio);
    if (pixmap.isNull())
        return label;
    label->setPixmap(pixmap);
    return label;
}

QWidget* CMarkupWidgetBuilder::ComboBox(CMarkupElement& element, QWidget* parent)
{
    // The cast is unchecked: it relies on Body calling this for the tag "ComboBox" only, and on
    // elements of that tag being of this class.
    auto& combo = static_cast<CMarkupComboBoxCtrl&>(element);
    if (QWidget* existing = QBUI::CWidgetHostWnd::WidgetOf(combo.GetComboWindow())) {
        // Moving the control takes it out of the tree rendered before, so an element's control can
        // be in only one tree at a time. Qt hides a widget whose parent changes, hence the show()
        // after it.
        existing->setParent(parent);
        existing->show();
        return existing;
    }
    auto* box = new QComboBox(parent);
    box->setEditable(true);
    // Attached before the hook runs, so the hook already finds the control on its element. Later
    // renderings take the branch above and do not call the hook again.
    combo.AttachComboWindow(std::make_unique<QBUI::CWidgetHostWnd>(box, true));
    if (m_hooks.comboCreated)
        m_hooks.comboCreated(combo, *box);
    return box;
}

QWidget* CMarkupWidgetBuilder::TextBox(CMarkupElement& element, QWidget* parent)
{
    // As for combo boxes, the cast relies on the tag checked in Body.
    auto& textBox = static_cast<CMarkupTextBox&>(element);
    if (QWidget* existing = QBUI::CWidgetHostWnd::WidgetOf(textBox.GetWindow())) {
        existing->setParent(parent);
        existing->show();
        return existing;
    }
    // The Text attribute is read only when the control is first made. A later rendering reuses the
    // control above, so what the user typed is kept.
    auto* edit = new QLineEdit(Q(element.GetAttr(L"Text")), parent);
    textBox.AttachWindow(std::make_unique<QBUI::CWidgetHostWnd>(edit, true));
    return edit;
}

} // namespace XTPExt
