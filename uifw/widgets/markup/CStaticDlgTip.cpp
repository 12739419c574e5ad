/*
 * Composes the markup of a framed tip from fixed templates and gives it to the base class, which
 * parses and renders it. The setters store their text as ready markup, with flags telling whether
 * a tip was set and whether it has a title. ShowTip builds the page from that state, the picture's
 * id and the control's current size. A resize builds it again because the size is written into the
 * markup. Changing the picture alone composes nothing, so the new id shows at the next text or
 * resize.
 */
#include "uifw/widgets/markup/CStaticDlgTip.h"

#include "core/resources/VQResources.h"
#include "uifw/markup/CMarkupImageManager.h"
#include "uifw/markup/VQMarkupText.h"

#include <initializer_list>

namespace XTPExt {

namespace {

// The frame of a tip: %d width and %d height of the client area, %u the picture's id; the
// text column follows.
constexpr const wchar_t* kFrameStart =
    L"<Page><Border Padding = '2' BorderBrush='White' BorderThickness='1' HorizontalAlignment='Center' "
    L"VerticalAlignment='Center' CornerRadius='2' Width='%d' Height='%d'><Grid HorizontalAlignment='Left' "
    L"VerticalAlignment='Top'><Grid.ColumnDefinitions><ColumnDefinition Width='Auto'/><ColumnDefinition Width='4'/>"
    L"<ColumnDefinition Width='*'/></Grid.ColumnDefinitions><Grid.RowDefinitions><RowDefinition Height='*'/>"
    L"</Grid.RowDefinitions><Border Grid.Column='0' Grid.Row='0' BorderThickness='0' BorderBrush='Red' "
    L"VerticalAlignment='Top'><Image Source='%u' Width='16' Height='16' Margin='2' /></Border><Border "
    L"Grid.Column='2' Grid.Row='0' BorderThickness='0' BorderBrush='Red'>";
constexpr const wchar_t* kFrameEnd = L"</Border></Grid></Border></Page>";
// The text column: %s the text.
constexpr const wchar_t* kOneText = L"<TextBlock TextWrapping='Wrap' Margin='2' FontSize='11' FontFamily='Arial'>%s</TextBlock>";
// The text column: %s the title (bold), then %s the text under a two-line rule.
constexpr const wchar_t* kTitleAndText =
    L"<StackPanel Orientation='Vertical'><TextBlock TextWrapping='Wrap' Margin='2' FontWeight='Bold' FontSize='11' "
    L"FontFamily='Arial'>%s</TextBlock><Border Height='1' Background='#9ebbdd' /><Border Height='1' "
    L"Background='White' /><TextBlock TextWrapping='Wrap' Margin='2' FontSize='11' FontFamily='Arial'>%s</TextBlock>"
    L"</StackPanel>";

// The template with its %d, %u and %s replaced by the values in order.
std::wstring Format(const wchar_t* pattern, std::initializer_list<std::wstring> values)
{
    // One pass over the pattern: inserted values are not scanned again, so a "%s" inside a value
    // stays as it is. "Width='%d' Height='%d'" with 200 and 40 gives "Width='200' Height='40'".
    std::wstring out;
    auto next = values.begin();
    for (const wchar_t* p = pattern; *p; ++p) {
        // At the last character p[1] is the terminating zero, so looking one ahead stays inside
        // the string. Other percent signs, and placeholders with no value left, are copied as they
        // stand.
        if (p[0] == L'%' && (p[1] == L'd' || p[1] == L'u' || p[1] == L's') && next != values.end()) {
            out += *next++;
            ++p;
            continue;
        }
        out += *p;
    }
    return out;
}

// The search resumes where the match was erased, since the rest of the text has moved there. The
// searched string must not be empty: it would be found at the same place for ever.
void RemoveAll(std::wstring& text, const std::wstring& what)
{
    for (std::size_t at = text.find(what); at != std::wstring::npos; at = text.find(what, at))
        text.erase(at, what.size());
}

// Bold tags are taken out of a title and its text: the title is bold already.
std::wstring WithoutBoldTags(std::wstring text)
{
    RemoveAll(text, L"<b>");
    RemoveAll(text, L"</b>");
    return text;
}

} // namespace

CStaticDlgTip::CStaticDlgTip(QWidget* parent) : CStaticMarkupCtrl(parent)
{
}

CStaticDlgTip::~CStaticDlgTip()
{
    if (m_imageId != 0)
        CMarkupImageManager::Instance().RemoveIcon(m_imageId);
}

void CStaticDlgTip::TakeImage(std::shared_ptr<const SResImage> image)
{
    // The new picture is registered before the old one is released, so an exception here leaves
    // the tip with its earlier picture and a valid id.
    const std::uint32_t id = CMarkupImageManager::Instance().AddCustomIcon(std::move(image));
    if (m_imageId != 0)
        CMarkupImageManager::Instance().RemoveIcon(m_imageId);
    m_imageId = id;
}

void CStaticDlgTip::SetIcon(UINT iconId, int sizeKind)
{
    TakeImage(LoadIconFromCommonRC(iconId, sizeKind));
}

void CStaticDlgTip::SetBitmap(UINT bitmapId)
{
    TakeImage(LoadBitmapFromCommonRC(bitmapId));
}

void CStaticDlgTip::SetTipMarkup(const std::wstring& inlineMarkup)
{
    m_shown = true;
    m_hasTitle = false;
    m_title.clear();
    m_text = inlineMarkup;
    ShowTip();
}

void CStaticDlgTip::SetTipText(const std::wstring& text)
{
    // Escaping happens here once, because SetTipMarkup and ShowTip insert the string unchanged.
    SetTipMarkup(VQMarkup::EscapeText(text));
}

void CStaticDlgTip::SetTipText(const std::wstring& title, const std::wstring& text)
{
    m_shown = true;
    m_hasTitle = true;
    // The tags go before the escaping, as RemoveAll looks for them in their literal form.
    m_title = VQMarkup::EscapeText(WithoutBoldTags(title));
    m_text = VQMarkup::EscapeText(WithoutBoldTags(text));
    ShowTip();
}

void CStaticDlgTip::ShowTip()
{
    const std::wstring w = std::to_wstring(width());
    const std::wstring h = std::to_wstring(height());
    const std::wstring image = std::to_wstring(m_imageId);
    const std::wstring column = m_hasTitle ? Format(kTitleAndText, {m_title, m_text}) : Format(kOneText, {m_text});
    // The column is appended after formatting, so the frame's placeholders meet their own three
    // values alone, in the order width, height, picture.
    SetMarkupText(Format(kFrameStart, {w, h, image}) + column + kFrameEnd);
}

void CStaticDlgTip::resizeEvent(QResizeEvent* event)
{
    CStaticMarkupCtrl::resizeEvent(event);
    // Before the first text there is nothing to compose, and a resize must not bring up an empty
    // frame.
    if (m_shown)
        ShowTip();
}

} // namespace XTPExt
