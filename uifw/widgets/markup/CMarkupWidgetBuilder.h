#pragma once
// Renders a markup element tree as widgets: Border a QFrame that paints its background and border, StackPanel
// a QBoxLayout, Grid a QGridLayout, TextBlock a rich-text QLabel whose text is escaped and
// whose hyperlinks are anchors that only report their Tag, Button a QPushButton, ComboBox a
// QComboBox, TextBox a QLineEdit, Image and RCImage a picture registered with the markup image
// manager or else of the common resource module.
//
// The controls of ComboBox and TextBox elements belong to their elements: they are made on
// the first rendering (a new combo box raises the element's "Create" request) and moved
// into the new widgets on every later one.
//
// Nothing rendered opens an address or a file.

#include "uifw/markup/CMarkupElement.h"

#include <QColor>
#include <QFrame>
#include <QMargins>
#include <QPainterPath>

#include <array>
#include <functional>
#include <string>

class QComboBox;
class QWidget;

namespace XTPExt {

// The frame of a Border element: its background, then its border on the frame's edge, each
// corner rounded by its radius (antialiased). Painted by the frame itself: a style sheet
// would style every widget inside it as well, and cost each of them a rule look-up.
class CBorderFrame : public QFrame {
public:
    struct SLook {
        QColor background;             // invalid: none
        QColor brush;                  // the border's colour; invalid: no border
        QMargins widths;               // of the border's sides
        std::array<int, 4> radii = {}; // top-left, top-right, bottom-right, bottom-left
    };

    explicit CBorderFrame(const SLook& look, QWidget* parent = nullptr);
    const SLook& Look() const { return m_look; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    static QPainterPath RoundedPath(const QRectF& rect, const std::array<double, 4>& radii);

    SLook m_look;
};

class CMarkupComboBoxCtrl;

class CMarkupWidgetBuilder {
public:
    struct SHooks {
        // A click on a button: its element's name (empty when it has none).
        std::function<void(const std::wstring& name)> click;
        // A hyperlink followed: its Tag.
        std::function<void(const std::wstring& tag)> hyperlink;
        // The "Create" request of a combo box element made for the first time.
        std::function<void(CMarkupComboBoxCtrl& element, QComboBox& combo)> comboCreated;
    };

    explicit CMarkupWidgetBuilder(SHooks hooks);

    // The widget of `root` as a child of `parent`; throws what the elements throw
    // (CMarkupException), leaving nothing behind under `parent`.
    QWidget* Render(CMarkupElement& root, QWidget* parent);

private:
    QWidget* Element(CMarkupElement& element, QWidget* parent);
    QWidget* Body(CMarkupElement& element, QWidget* parent);
    QWidget* Border(CMarkupElement& element, QWidget* parent);
    QWidget* Panel(CMarkupElement& element, QWidget* parent);
    QWidget* Grid(CMarkupElement& element, QWidget* parent);
    QWidget* TextBlock(CMarkupElement& element, QWidget* parent);
    QWidget* Picture(CMarkupElement& element, QWidget* parent);
    QWidget* ComboBox(CMarkupElement& element, QWidget* parent);
    QWidget* TextBox(CMarkupElement& element, QWidget* parent);
    QWidget* Single(CMarkupElement* child, QWidget* widget);

    SHooks m_hooks;
    int m_borders = 0;
};

} // namespace XTPExt
