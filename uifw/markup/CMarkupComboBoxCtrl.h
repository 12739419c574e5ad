#pragma once
// "ComboBox": a drop-down combo box placed where the layout puts the element. The window
// binding creates the control the first time it renders the element (and then raises the
// element's "Create" request, on which the view fills the list); later renderings only move
// it. The element owns the control once attached.

#include "uifw/markup/CMarkupElement.h"
#include "uifw/mvc/CHostWndI.h"

#include <memory>

namespace XTPExt {

class CMarkupComboBoxCtrl : public CMarkupElement {
public:
    CMarkupComboBoxCtrl();
    ~CMarkupComboBoxCtrl() override;

    // The control; null before the first rendering.
    CHostWndI* GetComboWindow() const { return m_combo.get(); }
    void AttachComboWindow(std::unique_ptr<CHostWndI> combo) { m_combo = std::move(combo); }

private:
    std::unique_ptr<CHostWndI> m_combo;
};

} // namespace XTPExt
