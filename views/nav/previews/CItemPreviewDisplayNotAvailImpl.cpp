/*
 * Fills a markup page for an item that no other display can show. ApplyTheme alone composes the
 * text, from two colours and an optional reason; the constructor calls it once the control exists,
 * and SetReason calls it again after storing a new string id. After a theme change it has to be
 * called from outside, since nothing here watches the theme.
 */
#include "views/nav/previews/CItemPreviewDisplayNotAvailImpl.h"

#include "app/shell/themes/CAppThemeInfoBase.h"
#include "core/errors/VQError.h"
#include "core/resources/VQResources.h"
#include "core/text/VQFormatHelpers.h"
#include "platform/ui/widgets/WidgetIds.h"
#include "uifw/markup/VQMarkupText.h"
#include "uifw/routing/CCmdUI.h"
#include "uifw/widgets/markup/CStaticMarkupCtrl.h"

#include <QVBoxLayout>

namespace QBUI {

CItemPreviewDisplayNotAvailImpl::CItemPreviewDisplayNotAvailImpl(QWidget* parent,
                                                                 std::function<CAppThemeInfoBase*()> theme)
    : CItemPreviewDisplayBase(kPreviewNotAvailable, kNameId), m_theme(std::move(theme))
{
    auto* window = new QWidget(parent);
    QBUI::SetWidgetId(window, 1);
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    m_markup = new XTPExt::CStaticMarkupCtrl(window);
    QBUI::SetWidgetId(m_markup, 0xFFFF);
    layout->addWidget(m_markup);
    SetWindow(window);
    ApplyTheme();
}

void CItemPreviewDisplayNotAvailImpl::UpdateCommandUI(CCmdUI& ui) { ui.Enable(false); }

void CItemPreviewDisplayNotAvailImpl::ApplyTheme()
{
    std::wstring first;
    std::wstring second;
    // An empty function and one that returns null both end in the palette branch, where
    // QColor::name gives text such as "#a0a0a0".
    if (CAppThemeInfoBase* theme = m_theme ? m_theme() : nullptr) {
        theme->GetMarkupColors(&first, &second, nullptr);
    } else {
        first = m_markup->palette().color(QPalette::Mid).name().toStdWString();
        second = m_markup->palette().color(QPalette::WindowText).name().toStdWString();
    }
    try {
        std::wstring reason;
        // The reason goes into markup, so its text is escaped first; id 0 leaves it empty.
        if (m_reason != 0)
            reason = VQMarkup::EscapeText(LoadResStringOrThrow(m_reason));
        std::wstring text;
        FormatMessageText(LoadResStringOrThrow(kTextId), {first, second, reason}, text);
        m_markup->SetMarkupText(text);
    } catch (const CVQError&) {
        // A string that cannot be loaded empties the page, so the error does not leave the
        // constructor or SetReason.
        m_markup->SetMarkupText(std::wstring());
    }
}

void CItemPreviewDisplayNotAvailImpl::SetReason(UINT textId)
{
    if (textId == m_reason)
        return;
    m_reason = textId;
    ApplyTheme();
}

} // namespace QBUI
