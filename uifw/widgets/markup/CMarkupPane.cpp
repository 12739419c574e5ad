/*
 * Parses markup into an element tree, renders that tree as child widgets and swaps them in for the
 * page shown before. Loading by id and setting text both end in TakePage, while Render builds new
 * widgets from the tree already held. Clicks and hyperlinks come back through hooks that
 * RenderRoot gives the builder. The widgets and the tree are replaced in a fixed order, because
 * elements own some of the controls inside the widgets.
 */
#include "uifw/widgets/markup/CMarkupPane.h"

#include "core/errors/VQError.h"
#include "core/log/CRKLog.h"
#include "platform/ui/widgets/WidgetIds.h"
#include "platform/win/StrConv.h"
#include "uifw/markup/CMarkupException.h"
#include "uifw/markup/CMarkupParseError.h"
#include "uifw/resources/VQResourceManager.h"
#include "uifw/routing/VQHandlerGuard.h"
#include "uifw/widgets/markup/CMarkupWidgetBuilder.h"

#include <QVBoxLayout>

#include <exception>

namespace XTPExt {

CMarkupPane::CMarkupPane(QWidget* parent) : QWidget(parent)
{
    // The page sits on the window (content) colour.
    setBackgroundRole(QPalette::Base);
    // Without this Qt would not paint the background role for a child widget.
    setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
}

CMarkupPane::~CMarkupPane()
{
    // The page's widgets go before the elements that own some of their controls.
    delete m_page;
    m_page = nullptr;
}

bool CMarkupPane::Create(const QRect& rect, QWidget* parent, UINT id)
{
    try {
        setParent(parent);
        setGeometry(rect);
        QBUI::SetWidgetId(this, static_cast<int>(id));
        // Shown explicitly, since setParent hides a widget.
        setVisible(true);
        // Called from here and not from the constructor, where a derived view's override would not
        // be reached yet. An exception from it makes Create return false.
        OnMarkupContextCreated();
        return true;
    } catch (const std::exception& e) {
        CRKLog::Instance().LogFormat(RKLOG_LEVEL_ERROR, L"The markup pane cannot be created: %s",
                                     qbwin::Utf8ToWide(e.what()).c_str());
        return false;
    }
}

bool CMarkupPane::LoadMarkup(UINT pageId)
{
    // Set before loading, so the id is already the new one when Fail logs it, and it stays the new
    // one even if the old page is kept.
    m_pageId = pageId;
    std::wstring markup;
    const auto manager = GetCurrentResourceManager();
    if (!manager || !manager->LoadHTML(markup, pageId))
        throw CVQRCError();
    return TakePage(markup);
}

bool CMarkupPane::SetMarkupText(const std::wstring& markup)
{
    return TakePage(markup);
}

void CMarkupPane::AddClickHandler(const std::wstring& name, CMarkupClickRouter::Handler handler)
{
    m_router.AddClickHandler(name, std::move(handler));
}

void CMarkupPane::SetHyperlinkHandler(std::function<bool(const std::wstring& tag)> handler)
{
    m_hyperlink = std::move(handler);
}

bool CMarkupPane::Fail(const std::wstring& error)
{
    m_lastError = error;
    CRKLog::Instance().LogFormat(RKLOG_LEVEL_ERROR, L"The markup page %u cannot be shown: %s", m_pageId, error.c_str());
    return false;
}

bool CMarkupPane::TakePage(const std::wstring& markup)
{
    // The new tree and widgets stay in locals until both steps have succeeded, so a parse or
    // render error leaves the page shown before untouched.
    std::unique_ptr<CMarkupElement> root;
    try {
        root = m_context.Parse(markup);
    } catch (const CMarkupParseError& e) {
        return Fail(e.GetDescription());
    }
    QWidget* page = nullptr;
    try {
        // Combo box hooks run during this call, while m_root is still the old tree;
        // OnComboBoxCreate has to work with the element it is given, not with GetRoot.
        page = RenderRoot(*root);
    } catch (const CMarkupException& e) {
        return Fail(e.GetText());
    }
    bool handled = false;
    OnMarkupLoaded(handled);
    // The old widgets go first and the old tree after them, the same order as in the destructor.
    delete m_page;
    m_page = page;
    m_root = std::move(root);
    layout()->addWidget(m_page);
    m_lastError.clear();
    update();
    return true;
}

bool CMarkupPane::Render()
{
    // Before the first page there is nothing to render, which counts as success.
    if (!m_root)
        return true;
    QWidget* page = nullptr;
    try {
        page = RenderRoot(*m_root);
    } catch (const CMarkupException& e) {
        return Fail(e.GetText());
    }
    // The old widgets are deleted only once the new ones exist, so a failed render keeps the page
    // on screen.
    delete m_page;
    m_page = page;
    layout()->addWidget(m_page);
    return true;
}

QWidget* CMarkupPane::RenderRoot(CMarkupElement& root)
{
    CMarkupWidgetBuilder::SHooks hooks;
    // Handlers run from the toolkit's signals for what the user clicked: an error of theirs
    // is logged and shown, not let out.
    hooks.click = [this](const std::wstring& name) {
        RunUserActionGuarded(L"CMarkupPane click", [&] { m_router.OnClick(name); });
    };
    hooks.hyperlink = [this](const std::wstring& tag) {
        RunUserActionGuarded(L"CMarkupPane hyperlink", [&] {
            if (m_hyperlink)
                m_hyperlink(tag);
        });
    };
    hooks.comboCreated = [this](CMarkupComboBoxCtrl& element, QComboBox& combo) { OnComboBoxCreate(element, combo); };
    // The page becomes a child of the pane, so the hooks' captured this stays valid for as long as
    // its widgets can signal.
    return CMarkupWidgetBuilder(std::move(hooks)).Render(root, this);
}

} // namespace XTPExt
