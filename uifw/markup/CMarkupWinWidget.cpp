/*
 * Gives widgets the UI kind; GetWindow throws unless overridden, so a missing override is not
 * mistaken for a null window.
 */
#include "uifw/markup/CMarkupWinWidget.h"

#include "uifw/markup/CMarkupException.h"

namespace XTPExt {

CMarkupWinWidget::CMarkupWinWidget(std::wstring tag) : CMarkupElement(std::move(tag), Kind::UI)
{
}

CHostWndI* CMarkupWinWidget::GetWindow()
{
    throw CMarkupException(L"GetWindow() should be overriden in derived class");
}

} // namespace XTPExt
