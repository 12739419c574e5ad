/*
 * Stands in for the view that owns a display, logging calls in public vectors and counters and
 * answering from public fields that a test sets beforehand. Nothing is cleared between calls, so a
 * test compares with everything since construction. Sorting is the one request passed on: it is
 * logged and then handed to rows, where the display can read it back through GetSort.
 */
#pragma once
// The owning view of the display tests: it keeps what the displays asked of it, sorts its
// rows when a header is clicked and answers the row count of its rows.

#include "views/list/columns/CISListColumnsMgrI.h"
#include "views/list/displays/CISListViewCallbackI.h"
#include "views/list/rows/CISListDataAccessI.h"

#include <string>
#include <utility>
#include <vector>

class CTestListView : public QBUI::CISListViewCallbackI {
public:
    const QBUI::SISListColumnSet& GetColumnSet() override { return columnSet; }
    void ShowRowContextMenu(const SISKey& key, const QPoint& point) override { rowMenus.emplace_back(key, point); }
    bool OnKeyDown(int key, int, Qt::KeyboardModifiers) override
    {
        // Logged before the answer, so a key the view declines is recorded too.
        keys.push_back(key);
        return handleKeys;
    }
    void ShowHeaderMenu(const QPoint&) override { ++headerMenus; }
    void OnSortChanged(int columnId, bool ascending) override
    {
        sorts.emplace_back(columnId, ascending);
        // Without rows a sort is still logged, and GetRowCount answers 0.
        if (rows)
            rows->Sort(columnId, ascending);
    }
    void SetViewMode(UINT command) override { viewMode = command; }
    UINT GetViewMode() override { return viewMode; }
    unsigned GetRowCount() override { return rows ? rows->GetRowCount() : 0; }
    void OnSelectionChanged() override { ++selectionChanges; }
    bool CanRename(const SISKey&) override { return canRename; }
    void Rename(const SISKey& key, const std::wstring& text) override { renames.emplace_back(key, text); }
    void ExecuteDisplayCommand(UINT command) override { displayCommands.push_back(command); }
    void UpdateDisplayCommandUI(UINT, bool& enabled, bool& checked) override
    {
        // Answers the same for any command and logs nothing; only executed commands are kept.
        enabled = true;
        checked = false;
    }
    void OnDefaultAction() override { ++defaultActions; }
    void OnRButtonDown(const QPoint&) override {}

    QBUI::SISListColumnSet columnSet;
    QBUI::CISListDataAccessPtr rows;
    std::vector<std::pair<SISKey, QPoint>> rowMenus;
    std::vector<int> keys;
    bool handleKeys = false;
    int headerMenus = 0;
    std::vector<std::pair<int, bool>> sorts;
    UINT viewMode = 234;
    int selectionChanges = 0;
    bool canRename = true;
    std::vector<std::pair<SISKey, std::wstring>> renames;
    std::vector<UINT> displayCommands;
    int defaultActions = 0;
};
