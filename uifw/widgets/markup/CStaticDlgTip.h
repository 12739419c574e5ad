#pragma once
// The framed tip of dialogs: a 16-pixel picture beside one text, or beside a bold title
// over a text. The texts are plain: they are shown exactly as given (a text may come from a
// server), with every "<b>" and "</b>" taken out of the title-and-text form. Tips whose
// text carries hyperlinks made from the program's own strings use SetTipMarkup.
//
// The frame takes the control's size: the tip is laid out again when the control is resized.
// The picture is registered with the markup image manager while the tip holds it.

#include "platform/win/WinTypes.h"
#include "uifw/widgets/markup/CStaticMarkupCtrl.h"

#include <cstdint>
#include <memory>
#include <string>

struct SResImage;

namespace XTPExt {

class CStaticDlgTip : public CStaticMarkupCtrl {
public:
    explicit CStaticDlgTip(QWidget* parent = nullptr);
    ~CStaticDlgTip() override;

    // The icon with the id of the common module (size kind 0 default, 1 16 pixels, 2 32
    // pixels) as the tip's picture; throws CVQRCError when there is none. Shown from the next
    // SetTipText on.
    void SetIcon(UINT iconId, int sizeKind);
    // The same with a bitmap of the common module.
    void SetBitmap(UINT bitmapId);
    // The image manager's id of the picture; 0 for none.
    std::uint32_t GetImageId() const { return m_imageId; }

    // The picture beside the text.
    void SetTipText(const std::wstring& text);
    // The picture beside the title in bold, a rule, and the text.
    void SetTipText(const std::wstring& title, const std::wstring& text);
    // The picture beside inline markup (text, Bold, Hyperlink... as inside a TextBlock)
    // composed by the program from its own strings, outside text escaped.
    void SetTipMarkup(const std::wstring& inlineMarkup);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void TakeImage(std::shared_ptr<const SResImage> image);
    void ShowTip();

    std::uint32_t m_imageId = 0;
    // What the tip shows, as markup: the text alone (title empty), or the title and text.
    bool m_shown = false;
    bool m_hasTitle = false;
    std::wstring m_title;
    std::wstring m_text;
};

} // namespace XTPExt
