#pragma once
// "TextBox": a one-line edit control placed where the layout puts the element. The window
// binding creates the control when it first renders the element; the element owns it.

#include "uifw/markup/CMarkupWinWidget.h"
#include "uifw/mvc/CHostWndI.h"

#include <memory>

namespace XTPExt {

class CMarkupTextBox : public CMarkupWinWidget {
public:
    CMarkupTextBox();
    ~CMarkupTextBox() override;

    // The edit control; null before the first rendering.
    CHostWndI* GetWindow() override { return m_edit.get(); }
    void AttachWindow(std::unique_ptr<CHostWndI> edit) { m_edit = std::move(edit); }

private:
    std::unique_ptr<CHostWndI> m_edit;
};

} // namespace XTPExt
