#pragma once
// The combo box an item navigation drives (command id 248 in a detail view's toolbar):
// entries with a number each, one selection, enabled or not.

#include <string>

namespace QBUI {

class CISNavComboCtrlI {
public:
    virtual ~CISNavComboCtrlI() = default;
    // Removes every entry and clears the selection.
    virtual void ResetContent() = 0;
    // Appends an entry; its index.
    virtual int AddString(const std::wstring& text) = 0;
    virtual void SetItemData(int index, int data) = 0;
    // -1 for an index of no entry.
    virtual int GetItemData(int index) const = 0;
    virtual int GetCount() const = 0;
    // -1: no selection.
    virtual int GetCurSel() const = 0;
    virtual void SetCurSel(int index) = 0;
    virtual void Enable(bool enable) = 0;
};

} // namespace QBUI
