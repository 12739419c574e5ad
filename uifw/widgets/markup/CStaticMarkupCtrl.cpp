#include "uifw/widgets/markup/CStaticMarkupCtrl.h"

#include "core/log/CRKLog.h"
#include "platform/win/StrConv.h"
#include "uifw/markup/CMarkupException.h"
#include "uifw/markup/CMarkupParseError.h"
#include "uifw/routing/VQHandlerGuard.h"
#include "uifw/widgets/markup/CMarkupWidgetBuilder.h"

#include <QResizeEvent>

#include <exception>

namespace XTPExt {

CStaticMarkupCtrl::CStaticMarkupCtrl(QWidget* parent) : QWidget(parent)
{
    // A static sits on its parent's colour.
    setBackgroundRole(QPalette::Window);
    setAutoFillBackground(true);
}

CStaticMarkupCtrl::~CStaticMarkupCtrl()
{
    // The widgets go before the elements that may own some of their controls.
    delete m_content;
    m_content = nullptr;
}

void CStaticMarkupCtrl::Clear()
{
    // A hyperlink's handler may set new markup: the label that reported the click is
    // deleted only once its signal has returned.
    if (m_content) {
        m_content->hide();
        m_content->deleteLater();
        m_content = nullptr;
    }
    m_element.reset();
}

void CStaticMarkupCtrl::SetMarkupText(const std::wstring& markup)
{
    Clear();
    std::wstring error;
    try {
        m_element = m_context.Parse(markup);
        CMarkupWidgetBuilder::SHooks hooks;
        // Handlers run from the toolkit's signals for what the user clicked: an error of
        // theirs is logged and shown, not let out.
        hooks.hyperlink = [this](const std::wstring& tag) {
            RunUserActionGuarded(L"CStaticMarkupCtrl hyperlink", [&] {
                if (m_hyperlink)
                    m_hyperlink(tag);
            });
        };
        m_content = CMarkupWidgetBuilder(std::move(hooks)).Render(*m_element, this);
        m_content->setGeometry(rect());
        m_content->show();
    } catch (const CMarkupParseError& e) {
        error = e.GetDescription();
    } catch (const CMarkupException& e) {
        error = e.GetText();
    }
    if (!error.empty()) {
        Clear();
        CRKLog::Instance().LogFormat(RKLOG_LEVEL_ERROR, L"The markup of a static control cannot be shown: %s",
                                     error.c_str());
    }
    updateGeometry();
    update();
}

QSize CStaticMarkupCtrl::sizeHint() const
{
    return m_content ? m_content->sizeHint() : QWidget::sizeHint();
}

QSize CStaticMarkupCtrl::minimumSizeHint() const
{
    return {0, 0};
}

bool CStaticMarkupCtrl::hasHeightForWidth() const
{
    return m_content && m_content->hasHeightForWidth();
}

int CStaticMarkupCtrl::heightForWidth(int width) const
{
    return m_content ? m_content->heightForWidth(width) : QWidget::heightForWidth(width);
}

void CStaticMarkupCtrl::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_content)
        m_content->setGeometry(rect());
}

} // namespace XTPExt
