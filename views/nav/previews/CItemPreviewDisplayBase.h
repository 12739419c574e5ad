#pragma once
// What the displays share: the id, the name from the language strings, the window (a child
// of the view's client area, deleted with the display unless its parent went first),
// showing, hiding and moving it, and the command buttons a display adds to the view's
// toolbar (each calling the display's ExecuteCommand).

#include "views/nav/previews/CItemPreviewDisplayI.h"

#include <QPointer>
#include <QWidget>

#include <vector>

namespace QBUI {

class CItemPreviewDisplayBase : public CItemPreviewDisplayI {
public:
    ~CItemPreviewDisplayBase() override;

    ULONGLONG GetPreviewID() const override { return m_id; }
    std::wstring GetName() const override { return m_name; }
    void Show(QToolBar& toolBar) override;
    void Hide() override;
    void Move(const QRect& rect) override;
    QWidget* GetWindow() const override { return m_window.data(); }

protected:
    // nameId: the language string of the name.
    CItemPreviewDisplayBase(ULONGLONG id, UINT nameId);
    // Takes the window (made by the derived display); hidden until shown.
    void SetWindow(QWidget* window);
    // The buttons Show adds, in order; 0 is a separator.
    virtual std::vector<UINT> ToolBarCommands() const { return {}; }

private:
    ULONGLONG m_id;
    std::wstring m_name;
    QPointer<QWidget> m_window;
};

} // namespace QBUI
