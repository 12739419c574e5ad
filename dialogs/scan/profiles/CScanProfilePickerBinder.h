#pragma once
// Fills a list of rows (a combo box, a list or a check list, through CScanProfileListI)
// with the scan profiles of a catalogue, sorted by name without case, after an optional
// "none" row that stands for the built-in default profile. A refill keeps the selected row
// index (the row before, when the list got shorter); the selected profile's description
// goes to the description sink. Toolkit-free; GUI thread.

#include "scan/profiles/CProfilesManager.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace QBUI {

// The rows a picker fills. Each row carries a number (the profile's index in the profiles
// manager, -1 for the "none" row).
class CScanProfileListI {
public:
    virtual ~CScanProfileListI() = default;
    virtual int GetCount() const = 0;
    virtual void ResetContent() = 0;
    virtual void AddRow(const std::wstring& text, int itemData) = 0;
    struct SRow {
        std::wstring text;
        int itemData;
    };
    // The rows after the last one, in order; a list that can takes them in as one change.
    virtual void AddRows(const std::vector<SRow>& rows)
    {
        for (const SRow& row : rows)
            AddRow(row.text, row.itemData);
    }
    // -1 when no row is selected.
    virtual int GetCurSel() const = 0;
    // -1 selects no row.
    virtual void SetCurSel(int row) = 0;
    virtual int GetItemData(int row) const = 0;
    // A check list answers whether the row's box is ticked; other lists have no boxes.
    virtual bool IsCheckList() const { return false; }
    virtual bool GetCheck(int) const { return false; }
};

class CScanProfilePickerBinder {
public:
    using DescriptionSink = std::function<void(const std::wstring&)>;

    // The list is not owned and must outlive the binding; the sink may be empty.
    void Bind(CScanProfileListI* list, DescriptionSink description);
    // Whether the next refill starts with the "none" row (on until switched off).
    void SetNoneEntry(bool on) { m_noneEntry = on; }

    void Refill(std::shared_ptr<VQScan::CProfilesManager> profiles);
    void UpdateDescription();
    // Selects the row of the profile with the same GUID; nothing changes when none has it.
    void SelectProfile(const VQScan::CProfile& profile);
    // False (profile untouched) when the list has no rows. Otherwise the selected profile,
    // the built-in default one for the "none" row; a profile that cannot be loaded, or no
    // selected row, throws CVQError.
    bool GetSelectedProfile(std::shared_ptr<VQScan::CProfile>& profile) const;
    bool IsNoneSelected() const;
    // The GUIDs of the ticked rows in row order; empty for a list without check boxes.
    std::vector<GUID> GetCheckedProfileIDs() const;

    const std::shared_ptr<VQScan::CProfilesManager>& GetProfiles() const { return m_profiles; }

private:
    std::shared_ptr<VQScan::CProfilesManager> m_profiles;
    CScanProfileListI* m_list = nullptr;
    DescriptionSink m_description;
    bool m_noneEntry = true;
};

} // namespace QBUI
