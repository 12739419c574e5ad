#pragma once
// A pane that shows a markup page: loaded from the resources by page id or given as text,
// rendered as widgets (CMarkupWidgetBuilder) on the window colour. Views derive from it:
// they register click handlers by element name and fill the resource-name map in
// OnMarkupContextCreated, and fill a combo box when its element asks for it
// (OnComboBoxCreate). A page that does not read leaves the page shown before.
//
// Hyperlinks only report their Tag to the hyperlink handler; nothing in a page opens an
// address, a file or runs code.

#include "platform/win/WinTypes.h"
#include "uifw/markup/CMarkupClickRouter.h"
#include "uifw/markup/CMarkupContext.h"
#include "uifw/markup/CMarkupElement.h"

#include <QRect>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <string>

class QComboBox;

namespace XTPExt {

class CMarkupComboBoxCtrl;

class CMarkupPane : public QWidget {
    Q_OBJECT
public:
    explicit CMarkupPane(QWidget* parent = nullptr);
    ~CMarkupPane() override;

    // Places the pane as a child of `parent` at `rect` with the control id, then lets the
    // view register its names (OnMarkupContextCreated). False when that throws.
    bool Create(const QRect& rect, QWidget* parent, UINT id);

    // The markup page with this id from the current resource manager's HTML pages;
    // CVQRCError when there is none. False (the old page kept, the error logged) when it
    // does not read or render.
    bool LoadMarkup(UINT pageId);
    // The same for markup given as text (the page id stays).
    bool SetMarkupText(const std::wstring& markup);
    // The last error of LoadMarkup or SetMarkupText; empty after a success.
    const std::wstring& GetLastError() const { return m_lastError; }

    UINT GetPageId() const { return m_pageId; }
    CMarkupElement* GetRoot() const { return m_root.get(); }
    // The widget of the page shown; null before the first page.
    QWidget* GetPageWidget() const { return m_page; }

    void AddClickHandler(const std::wstring& name, CMarkupClickRouter::Handler handler);
    // Resource names (ResourceId of resource elements) to string ids.
    std::map<std::wstring, UINT>& ResourceNames() { return m_context.ResourceNames(); }
    CMarkupContext& Context() { return m_context; }
    // Called with the Tag of a hyperlink the user follows; the answer says whether it was
    // handled.
    void SetHyperlinkHandler(std::function<bool(const std::wstring& tag)> handler);

    // Renders the page again (after a theme or font change): new widgets, the controls of
    // combo boxes and edit boxes kept and only moved. False (the old widgets kept) on error.
    bool Render();

protected:
    // The pane exists: register click handlers and resource names here.
    virtual void OnMarkupContextCreated() {}
    // A new page was read and is about to be shown; set `handled` to skip nothing else.
    virtual void OnMarkupLoaded(bool& handled) { (void)handled; }
    // The "Create" request of a combo box element: its control was just made.
    virtual void OnComboBoxCreate(CMarkupComboBoxCtrl& element, QComboBox& combo)
    {
        (void)element;
        (void)combo;
    }

private:
    bool TakePage(const std::wstring& markup);
    QWidget* RenderRoot(CMarkupElement& root);
    bool Fail(const std::wstring& error);

    CMarkupContext m_context;
    CMarkupClickRouter m_router;
    std::unique_ptr<CMarkupElement> m_root;
    QWidget* m_page = nullptr;
    UINT m_pageId = 0;
    std::function<bool(const std::wstring&)> m_hyperlink;
    std::wstring m_lastError;
};

} // namespace XTPExt
