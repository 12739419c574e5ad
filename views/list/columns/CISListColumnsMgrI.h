#pragma once
// The columns of one item display kept in step with the fixed column table: the columns of a
// preset, display column index to column id and back, the column chooser and the layout.
// A display column index is a column of the control's own model (for the list displays the
// table index), not its place from the left.

#include "core/archive/CVQCADataReadI.h"
#include "core/archive/CVQCADataWriteI.h"

#include <QPoint>

class QWidget;

namespace QBUI {

class CISListColumnsMgrI {
public:
    virtual ~CISListColumnsMgrI() = default;
    virtual void BuildColumns() = 0;
    virtual void LoadLayout(CVQCADataReadI& in) = 0;
    virtual void SaveLayout(CVQCADataWriteI& out) = 0;
    virtual bool GetColumnID(int index, int& columnId) const = 0;
    virtual bool GetColumnIndex(int columnId, int& index) const = 0;
    virtual void ShowColumnsMenu(const QPoint& screenPoint, QWidget* owner) = 0;
};

// What a display is told when its columns change.
class CISListColumnsOwnerI {
public:
    virtual ~CISListColumnsOwnerI() = default;
    virtual void OnColumnShown(int tableIndex, bool shown) = 0;
    virtual void UpdateAndRedraw() = 0;
};

// The set of columns a view hands its displays: the default preset.
struct SISListColumnSet {
    int defaultPreset = 0;
};

} // namespace QBUI
