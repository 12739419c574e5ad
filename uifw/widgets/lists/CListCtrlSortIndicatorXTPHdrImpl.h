#pragma once
// The sort indicator whose arrow is the header's sort indicator. Its column is a position in
// the header's visual order; the arrow goes on the model column shown there.

#include "uifw/lists/CListCtrlSortIndicatorBase.h"

class QHeaderView;

class CListCtrlSortIndicatorXTPHdrImpl : public CListCtrlSortIndicatorBase {
public:
    // The header is not owned and must outlive the indicator.
    explicit CListCtrlSortIndicatorXTPHdrImpl(QHeaderView* header);

    void Show() override;
    void Hide() override;

private:
    QHeaderView* m_header;
};
