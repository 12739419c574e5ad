#pragma once
// The base of markup elements that host a real control where the layout puts them. Such an
// element takes the keyboard focus. A derived element gives the control it hosts through
// GetWindow; the base has none to give and says so.

#include "uifw/markup/CMarkupElement.h"

class CHostWndI;

namespace XTPExt {

class CMarkupWinWidget : public CMarkupElement {
public:
    explicit CMarkupWinWidget(std::wstring tag);

    bool IsFocusable() const { return m_focusable; }
    // The hosted control; throws CMarkupException in this base.
    virtual CHostWndI* GetWindow();

private:
    bool m_focusable = true;
};

} // namespace XTPExt
