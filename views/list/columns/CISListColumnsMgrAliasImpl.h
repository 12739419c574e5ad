#pragma once
// The columns of the thumbnail display: the name alone, always at index 0.

#include "views/list/columns/CISListColumnsMgrI.h"

namespace QBUI {

class CISListColumnsMgrAliasImpl : public CISListColumnsMgrI {
public:
    void BuildColumns() override {}
    void LoadLayout(CVQCADataReadI&) override {}
    void SaveLayout(CVQCADataWriteI&) override {}
    bool GetColumnID(int, int& columnId) const override
    {
        columnId = 1;
        return true;
    }
    bool GetColumnIndex(int, int& index) const override
    {
        index = 0;
        return true;
    }
    void ShowColumnsMenu(const QPoint&, QWidget*) override {}
};

} // namespace QBUI
