#pragma once
// What an item display asks of the list view that owns it. The view implements it; the
// displays call it on the GUI thread.

#include "model/item/SISKey.h"
#include "platform/win/WinTypes.h"

#include <string>

#include <QPoint>

namespace QBUI {

struct SISListColumnSet;

class CISListViewCallbackI {
public:
    virtual ~CISListViewCallbackI() = default;
    virtual const SISListColumnSet& GetColumnSet() = 0;
    // On a row (its key) or on empty space (an empty key); (-1, -1) from the keyboard with
    // nothing selected.
    virtual void ShowRowContextMenu(const SISKey& key, const QPoint& screenPoint) = 0;
    // True when the view handled the key: the control then does nothing with it.
    virtual bool OnKeyDown(int key, int repeatCount, Qt::KeyboardModifiers modifiers) = 0;
    virtual void ShowHeaderMenu(const QPoint& screenPoint) = 0;
    // The user clicked a column header.
    virtual void OnSortChanged(int columnId, bool ascending) = 0;
    virtual void SetViewMode(UINT command) = 0;
    virtual UINT GetViewMode() = 0;
    virtual unsigned GetRowCount() = 0;
    virtual void OnSelectionChanged() = 0;
    virtual bool CanRename(const SISKey& key) = 0;
    virtual void Rename(const SISKey& key, const std::wstring& text) = 0;
    virtual void ExecuteDisplayCommand(UINT command) = 0;
    // Whether the command is enabled, and checked.
    virtual void UpdateDisplayCommandUI(UINT command, bool& enabled, bool& checked) = 0;
    // A double-click on a row, and the right button going down in a display.
    virtual void OnDefaultAction() = 0;
    virtual void OnRButtonDown(const QPoint& point) = 0;
};

} // namespace QBUI
