/*
 * Fixes the tag and kind; destroying the element destroys its attached control.
 */
#include "uifw/markup/CMarkupComboBoxCtrl.h"

namespace XTPExt {

CMarkupComboBoxCtrl::CMarkupComboBoxCtrl() : CMarkupElement(L"ComboBox", Kind::UI)
{
}

CMarkupComboBoxCtrl::~CMarkupComboBoxCtrl() = default;

} // namespace XTPExt
