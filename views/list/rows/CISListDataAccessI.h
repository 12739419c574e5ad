#pragma once
// The row source of the item list displays: one row per catalogue item (named by its key),
// in a sort order chosen by display field. A row is a display position below GetRowCount;
// its item is loaded when a display first asks, its cell texts formatted once each. The list
// views fill it and tell it about changes; the displays only read it. GUI thread only.

#include "model/item/CVQISI.h"
#include "model/item/SISKey.h"
#include "uifw/images/CIndexedImageList.h"

#include <memory>
#include <string>
#include <vector>

namespace QBUI {

class CISOverlayManager;

class CISListDataAccessI {
public:
    virtual ~CISListDataAccessI() = default;

    // Takes the columns from the display-field registry.
    virtual void LoadColumns() = 0;
    virtual unsigned GetRowCount() const = 0;
    // Empty when the item cannot be loaded (deleted meanwhile, no catalogue); the row stays,
    // unreadable, and its load is not tried again until the row is reset or replaced.
    // Every operation that takes a row throws CVQError E_INVALIDARG for a row that does not
    // exist, except GetItemKey, which answers false.
    virtual CVQISPtr GetItem(unsigned row) = 0;
    virtual bool GetItemKey(unsigned row, SISKey& key) const = 0;
    // The next request loads the item (also one that failed), formats its texts and asks its
    // overlay again: what the list views call when the item or its notes changed.
    virtual void ResetRow(unsigned row) = 0;
    // The first row of the key (id and extra word); -1 when none.
    virtual int FindRow(const SISKey& key) const = 0;
    // The icon of the row in the small (1) or large (2) list; 0 for another size or an item
    // that cannot be loaded.
    virtual int GetImageIndex(unsigned row, int size) = 0;
    // The overlay number of the row's item; 0 for none. Asked once per row until it is reset.
    virtual int GetOverlayIndex(unsigned row) = 0;
    // The small list for size 1, the large one for any other.
    virtual CIndexedImageList& GetImageList(int size) = 0;
    // The overlay manager bound to that list (the same choice of size).
    virtual const CISOverlayManager* GetOverlayManager(int size) const = 0;
    // The cell text; empty for a column that is not loaded and for an item that cannot be
    // loaded. The reference stays valid until the row is reset, removed or replaced.
    virtual const std::wstring& GetCellText(unsigned row, int columnId) = 0;
    // Stores the sort and orders the rows by the display field.
    virtual void Sort(int columnId, bool ascending) = 0;
    // False while no sort was chosen (column -1).
    virtual bool GetSort(int& columnId, bool& ascending) const = 0;
    // Removes the first row of each key; keys without a row change nothing.
    virtual void RemoveItems(const SISKeyArray& keys) = 0;
};

using CISListDataAccessPtr = std::shared_ptr<CISListDataAccessI>;

} // namespace QBUI
