#include "dialogs/scan/profiles/ScanProfileLists.h"

#include "uifw/widgets/markup/CStaticDlgTip.h"

#include <QComboBox>
#include <QListWidget>
#include <QPointer>

#include <optional>

namespace QBUI {

int CComboScanProfileList::GetCount() const
{
    return m_combo->count();
}

void CComboScanProfileList::ResetContent()
{
    m_combo->clear();
}

void CComboScanProfileList::AddRow(const std::wstring& text, int itemData)
{
    m_combo->addItem(QString::fromStdWString(text), itemData);
}

int CComboScanProfileList::GetCurSel() const
{
    return m_combo->currentIndex();
}

void CComboScanProfileList::SetCurSel(int row)
{
    m_combo->setCurrentIndex(row);
}

int CComboScanProfileList::GetItemData(int row) const
{
    return m_combo->itemData(row).toInt();
}

int CListScanProfileList::GetCount() const
{
    return m_list->count();
}

void CListScanProfileList::ResetContent()
{
    m_list->clear();
}

void CListScanProfileList::AddRow(const std::wstring& text, int itemData)
{
    auto* item = new QListWidgetItem(QString::fromStdWString(text), m_list);
    item->setData(Qt::UserRole, itemData);
    if (m_checkBoxes) {
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
}

int CListScanProfileList::GetCurSel() const
{
    return m_list->currentRow();
}

void CListScanProfileList::SetCurSel(int row)
{
    if (row < 0) {
        m_list->setCurrentRow(-1);
        m_list->clearSelection();
        return;
    }
    m_list->setCurrentRow(row);
}

int CListScanProfileList::GetItemData(int row) const
{
    const QListWidgetItem* item = m_list->item(row);
    return item ? item->data(Qt::UserRole).toInt() : -1;
}

bool CListScanProfileList::GetCheck(int row) const
{
    const QListWidgetItem* item = m_list->item(row);
    return m_checkBoxes && item && item->checkState() == Qt::Checked;
}

CScanProfilePickerBinder::DescriptionSink TipDescriptionSink(XTPExt::CStaticDlgTip* tip)
{
    QPointer<XTPExt::CStaticDlgTip> guarded(tip);
    // The tip is laid out anew for each text: the same text again is left as shown.
    return [guarded, shown = std::optional<std::wstring>()](const std::wstring& text) mutable {
        if (!guarded || shown == text)
            return;
        guarded->SetTipText(text);
        shown = text;
    };
}

} // namespace QBUI
