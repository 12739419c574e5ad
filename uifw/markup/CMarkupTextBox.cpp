/*
 * Fixes the tag; destroying the element destroys its attached edit control.
 */
#include "uifw/markup/CMarkupTextBox.h"

namespace XTPExt {

CMarkupTextBox::CMarkupTextBox() : CMarkupWinWidget(L"TextBox")
{
}

CMarkupTextBox::~CMarkupTextBox() = default;

} // namespace XTPExt
