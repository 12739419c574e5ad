#pragma once
// A static control whose text is markup, for ordinary dialogs: the markup is read in the
// control's own context and rendered as widgets (CMarkupWidgetBuilder) laid into the
// control's client area, on its parent's background colour. Markup that does not read shows
// nothing. The control's size is its owner's: what it shows gives its size hint but never
// keeps it from being made smaller.
//
// The markup given is the program's own (composed from its resources); text from elsewhere
// goes into it only through VQMarkup::EscapeText. Hyperlinks only report their Tag.

#include "uifw/markup/CMarkupContext.h"
#include "uifw/markup/CMarkupElement.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <string>

namespace XTPExt {

class CStaticMarkupCtrl : public QWidget {
public:
    using HyperlinkHandler = std::function<bool(const std::wstring& tag)>;

    explicit CStaticMarkupCtrl(QWidget* parent = nullptr);
    ~CStaticMarkupCtrl() override;

    // Replaces what the control shows. When the markup does not read or render, the control
    // shows nothing and the reason is logged.
    void SetMarkupText(const std::wstring& markup);

    // The element shown; null when there is none.
    CMarkupElement* GetElement() const { return m_element.get(); }
    // The widget of the element shown; null when there is none.
    QWidget* GetContentWidget() const { return m_content; }
    CMarkupContext& Context() { return m_context; }
    // Called with the Tag of a hyperlink the user follows; the answer says whether it was
    // handled.
    void SetHyperlinkHandler(HyperlinkHandler handler) { m_hyperlink = std::move(handler); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void Clear();

    CMarkupContext m_context;
    std::unique_ptr<CMarkupElement> m_element;
    QWidget* m_content = nullptr;
    HyperlinkHandler m_hyperlink;
};

} // namespace XTPExt
