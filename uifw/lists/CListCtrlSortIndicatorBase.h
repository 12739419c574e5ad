#pragma once
// Which column a list is sorted by and in which direction. The column index follows the
// columns as they are inserted, deleted and moved; a derived class puts the arrow into the
// list's header (Show) and takes it out (Hide).

class CListCtrlSortIndicatorBase {
public:
    virtual ~CListCtrlSortIndicatorBase() = default;

    // A click on another column sorts by it ascending; on the sorted column flips the
    // direction.
    virtual void OnColumnClick(int column);
    virtual void OnColumnMoved(int from, int to);
    virtual void OnColumnDeleted(int column);
    virtual void OnColumnInserted(int column);

    // False while no column is sorted.
    virtual bool GetSort(int& column, bool& ascending) const;
    virtual void SetSort(int column, bool ascending);
    // Sorts by the first column, ascending.
    virtual void Reset();

    // Puts the arrow of the current state into the header.
    virtual void Show() = 0;
    // Removes the arrow.
    virtual void Hide() = 0;

protected:
    bool m_active = false;
    int m_sortColumn = 0;
    bool m_ascending = true;
};
