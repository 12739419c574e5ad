#pragma once
// A list box whose items are markup, each drawn at its own height: an item is read in the
// list box's context and rendered (CMarkupWidgetBuilder) at the width of the list's client
// area, its height the height the markup wants there. When the list box is resized every
// item is laid out again at the new width. An item whose markup does not read is drawn as
// nothing and keeps the height it had.
//
// A selected item is drawn on RGB(166, 175, 201), the others on the window colour.

#include "uifw/markup/CMarkupContext.h"

#include <QListWidget>

#include <string>

namespace XTPExt {

class CListBoxMarkup : public QListWidget {
public:
    explicit CListBoxMarkup(QWidget* parent = nullptr);
    ~CListBoxMarkup() override;

    // Appends an item showing the markup; answers its index.
    int AddString(const std::wstring& markup);
    // The item's markup replaced and laid out again; false for an index out of range.
    bool SetItemMarkup(int index, const std::wstring& markup);
    // Empty for an index out of range.
    std::wstring GetItemMarkup(int index) const;
    // Whether the item's markup was read (it is drawn); false for an index out of range.
    bool HasItemElement(int index) const;
    // The item's height in pixels; -1 for an index out of range.
    int GetItemHeight(int index) const;

    CMarkupContext& Context() { return m_context; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    class CItem;
    class CDelegate;

    CItem* ItemAt(int index) const;
    // The item's height from its markup at the client width.
    void Measure(CItem& item);

    CMarkupContext m_context;
    // Holds the items' rendered widgets, never shown: they are painted into the items.
    QWidget* m_stage;
    int m_measuredWidth = -1;
};

} // namespace XTPExt
