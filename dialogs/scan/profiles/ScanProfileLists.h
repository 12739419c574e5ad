#pragma once
// The picker's rows on the toolkit's lists: a combo box, a list, and a list whose rows
// carry check boxes. Each keeps the row number in the row's user data; the widget is not
// owned.

#include "dialogs/scan/profiles/CScanProfilePickerBinder.h"

class QComboBox;
class QListWidget;

namespace XTPExt {
class CStaticDlgTip;
}

namespace QBUI {

class CComboScanProfileList : public CScanProfileListI {
public:
    explicit CComboScanProfileList(QComboBox* combo) : m_combo(combo) {}
    int GetCount() const override;
    void ResetContent() override;
    void AddRow(const std::wstring& text, int itemData) override;
    int GetCurSel() const override;
    void SetCurSel(int row) override;
    int GetItemData(int row) const override;

private:
    QComboBox* m_combo;
};

class CListScanProfileList : public CScanProfileListI {
public:
    // checkBoxes: every row gets a check box, unticked.
    explicit CListScanProfileList(QListWidget* list, bool checkBoxes = false) : m_list(list), m_checkBoxes(checkBoxes) {}
    int GetCount() const override;
    void ResetContent() override;
    void AddRow(const std::wstring& text, int itemData) override;
    // One insertion for all the rows: the view lays itself out once, not once per row.
    void AddRows(const std::vector<SRow>& rows) override;
    int GetCurSel() const override;
    void SetCurSel(int row) override;
    int GetItemData(int row) const override;
    bool IsCheckList() const override { return m_checkBoxes; }
    bool GetCheck(int row) const override;

private:
    QListWidget* m_list;
    bool m_checkBoxes;
};

// A description sink that shows the text in the tip. The tip is laid out anew for each text,
// which costs more than the rest of a selection change: the texts given before the event
// loop turns again are shown once, the last one, when it does (a refill followed by a
// selection, a dialog that opens on a preselected profile).
CScanProfilePickerBinder::DescriptionSink TipDescriptionSink(XTPExt::CStaticDlgTip* tip);

} // namespace QBUI
