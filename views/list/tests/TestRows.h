/*
 * Keeps the rows in memory in a fixed order: Sort merely remembers column and direction for
 * GetSort, so a row keeps its key whatever is sorted. Asking for a cell's text notes the row in a
 * set, where repeated requests count once. Items are null unless a derived class supplies them.
 */
#pragma once
// A row source of given names for the display tests: row r has the key (r + 1, 0) and the
// name names[r]; every column shows the name. It counts which rows were asked for.

#include "views/list/images/CISOverlayManager.h"
#include "views/list/rows/CISListDataAccessI.h"

#include <set>
#include <string>
#include <vector>

class CTestRows : public QBUI::CISListDataAccessI {
public:
    explicit CTestRows(std::vector<std::wstring> names) : names(std::move(names)) { m_images.CreateList(16, 16, 0); }

    void LoadColumns() override {}
    unsigned GetRowCount() const override { return static_cast<unsigned>(names.size()); }
    CVQISPtr GetItem(unsigned) override { return nullptr; }
    bool GetItemKey(unsigned row, SISKey& key) const override
    {
        if (row >= names.size())
            return false;
        key = SISKey(static_cast<LONGLONG>(row) + 1, 0);
        return true;
    }
    void ResetRow(unsigned) override {}
    int FindRow(const SISKey& key) const override
    {
        // The inverse of GetItemKey: with ten names, key (10, 0) gives row 9, while ids 0 and 11
        // or a non-zero extra give -1. The range is checked before the cast, so a huge id cannot
        // wrap into a valid row.
        return key.extra == 0 && key.id >= 1 && key.id <= static_cast<LONGLONG>(names.size()) ? static_cast<int>(key.id - 1) : -1;
    }
    int GetImageIndex(unsigned, int) override { return -1; }
    int GetOverlayIndex(unsigned) override { return 0; }
    CIndexedImageList& GetImageList(int) override { return m_images; }
    const QBUI::CISOverlayManager* GetOverlayManager(int) const override { return nullptr; }
    const std::wstring& GetCellText(unsigned row, int) override
    {
        asked.insert(row);
        return names.at(row);
    }
    void Sort(int columnId, bool ascending) override
    {
        sortColumn = columnId;
        sortAscending = ascending;
    }
    bool GetSort(int& columnId, bool& ascending) const override
    {
        columnId = sortColumn;
        ascending = sortAscending;
        // False until the first Sort, though both outputs are written even then.
        return sortColumn != -1;
    }
    void RemoveItems(const SISKeyArray&) override {}

    std::vector<std::wstring> names;
    std::set<unsigned> asked;
    int sortColumn = -1;
    bool sortAscending = true;

private:
    CIndexedImageList m_images;
};

// n names "row 0", "row 1", ...
inline std::vector<std::wstring> NumberedNames(std::size_t n)
{
    std::vector<std::wstring> names;
    names.reserve(n);
    for (std::size_t i = 0; i < n; ++i)
        names.push_back(L"row " + std::to_wstring(i));
    return names;
}
